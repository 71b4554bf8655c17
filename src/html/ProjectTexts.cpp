/*
 * Gathers every stored text of a project into one flat list in a fixed order. The list starts with
 * the project's names and faces. Each of the three page levels follows through PageTexts, which
 * adds the page's own texts, its header, footer and both menus. Every field's names and faces come
 * next, and the link fields, target fields and description come last.
 */
#include "ProjectTexts.h"

namespace html {

namespace {

void addMenu(QStringList& texts, const THtmlMenu& menu)
{
    // The menu's face comes first, then four texts per item, so a menu with 3 items adds 13
    // entries.
    texts << menu.FontName;
    for (const THtmlMenuItem& item : menu.Items)
        texts << item.Text << item.Hint << item.Link << item.Picture;
}

void addHeaderOrFooter(QStringList& texts, const THFData& part)
{
    texts << part.HtmlFile << part.Title << part.TitleAttr.FontName << part.Picture << part.TextAttr.FontName
          << part.Lines;
}

} // namespace

QStringList PageTexts(const TPageData& page)
{
    QStringList texts = {page.Title, page.BgPicture, page.IndexFont, page.TemplateFile};
    addHeaderOrFooter(texts, page.Header);
    addHeaderOrFooter(texts, page.Footer);
    addMenu(texts, page.VerticalMenu);
    addMenu(texts, page.HorizontalMenu);
    texts << page.Keywords << page.Description;
    return texts;
}

QStringList ProjectTexts(const THtmlData& project)
{
    QStringList texts = {project.Name, project.ReportDir, project.DataAttr.FontName,
                         project.LabelAttr.FontName, project.GroupHeaderAttr.FontName};
    // The levels are added in a fixed order: main page, level 2, level 3.
    for (const TPageData* page : {&project.MainPage, &project.Level2Page, &project.Level3Page})
        texts << PageTexts(*page);
    for (const TDataField& field : project.Fields)
        texts << field.FieldName << field.DisplayName << field.LabelAttr.FontName << field.DataAttr.FontName;
    texts << project.LinkFields << project.TargetFields << project.Description;
    return texts;
}

} // namespace html
