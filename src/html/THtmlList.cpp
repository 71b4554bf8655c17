/*
 * Stores the named project templates as one list of projects, each written with
 * THtmlData::WriteData, and builds the text summary of a template. SaveAs and LoadInto copy whole
 * projects into and out of the list, handling name and description apart from the other settings.
 * TemplateDetails walks the levels in order, adding a page block per level and the body block
 * once.
 */
#include "THtmlList.h"

#include "ProjectFile.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html {

bool THtmlList::LoadFromFile(const QString& databaseFolder, const QString& fileName)
{
    // Cleared before the load so the list holds only templates from this file, even when the read
    // fails.
    Items.clear();
    return ProjectFile::Load(ProjectFile::PathIn(databaseFolder, fileName),
                             [this](settings::ValueReader& reader) {
                                 reader.ReadListBegin();
                                 while (!reader.EndOfList()) {
                                     THtmlData project;
                                     project.ReadData(reader);
                                     Items.append(project);
                                 }
                                 reader.ReadListEnd();
                             });
}

bool THtmlList::SaveToFile(const QString& databaseFolder, const QString& fileName) const
{
    return ProjectFile::Save(ProjectFile::PathIn(databaseFolder, fileName),
                             [this](settings::ValueWriter& writer) {
                                 writer.WriteListBegin();
                                 for (const THtmlData& project : Items)
                                     project.WriteData(writer);
                                 writer.WriteListEnd();
                             });
}

int THtmlList::IndexOf(const QString& name) const
{
    for (qsizetype i = 0; i < Items.size(); ++i) {
        if (Items.at(i).Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void THtmlList::SaveAs(const THtmlData& project, const QString& name, const QStringList& description)
{
    // Replacing removes the old entry and appends, so the template moves to the end: with A, B, C,
    // saving as A gives B, C, A.
    const int existing = IndexOf(name);
    if (existing >= 0)
        Items.removeAt(existing);
    // The caller's project is not changed; only the stored copy takes the new name and
    // description.
    THtmlData copy = project;
    copy.Name = name;
    copy.Description = description;
    Items.append(copy);
}

void THtmlList::LoadInto(int index, THtmlData& project) const
{
    if (index < 0 || index >= Items.size())
        return;
    project = Items.at(index);
    // The template's description is dropped so the project being edited does not take it over.
    project.Description.clear();
}

namespace {

QString itemTexts(const THtmlMenu& menu)
{
    // Five spaces indent the line and each item text is followed by one space: items Home and
    // Links give "     Home Links "; a menu without items gives only the indent.
    QString line = QStringLiteral("     ");
    for (const THtmlMenuItem& item : menu.Items)
        line += item.Text + QLatin1Char(' ');
    return line;
}

void addPageBlock(QStringList& lines, const TPageData& page)
{
    lines.append(QStringLiteral("   Title: ") + page.Title);
    // Margins and menus are listed only for pages embedded in a table; a zero margin is left out.
    if (!page.EmbedInTable)
        return;
    if (page.LeftMargin > 0)
        lines.append(QStringLiteral("   Left Page Margin: ") + QString::number(page.LeftMargin));
    if (page.TopMargin > 0)
        lines.append(QStringLiteral("   Top Page Margin: ") + QString::number(page.TopMargin));
    if (page.MenuKind == TPageData::NoMenu) {
        lines.append(QStringLiteral("   No Menu"));
        return;
    }
    // BothMenus lists the horizontal then the vertical menu; a menu kind matching none of the
    // tested values lists no menu.
    if (page.MenuKind == TPageData::HorizontalMenuOnly || page.MenuKind == TPageData::BothMenus) {
        lines.append(QStringLiteral("   Horizontal Menu:"));
        lines.append(itemTexts(page.HorizontalMenu));
    }
    if (page.MenuKind == TPageData::VerticalMenuOnly || page.MenuKind == TPageData::BothMenus) {
        lines.append(QStringLiteral("   Vertical Menu:"));
        lines.append(itemTexts(page.VerticalMenu));
    }
}

void addBodyBlock(QStringList& lines, const THtmlData& project)
{
    // Any body format other than Plain is shown as Tabular.
    lines.append(QStringLiteral("   Body Format: ") + (project.BodyFormat == THtmlData::Plain
                                                           ? QStringLiteral("Plain")
                                                           : QStringLiteral("Tabular")));
}

} // namespace

QStringList TemplateDetails(const THtmlData& project)
{
    QStringList lines;
    lines.append(QStringLiteral("Report Name: ") + project.Name);
    lines.append(QStringLiteral("Report Directory: ") + project.ReportDir);
    lines.append(QStringLiteral("Report Type: ") + QString::number(project.Levels()) +
                 QStringLiteral("-Level"));
    // A second grouping is reported only when the first is set; GroupBy1 of 0 means no grouping
    // whatever GroupBy2 holds.
    if (project.GroupBy1 == 0)
        lines.append(QStringLiteral("Grouping: None"));
    else
        lines.append(project.GroupBy2 == 0 ? QStringLiteral("Grouping: 1-Level")
                                           : QStringLiteral("Grouping: 2-Level"));
    lines.append(QStringLiteral("Data Fields:"));
    for (const TDataField& field : project.Fields)
        lines.append(QStringLiteral("   ") + field.FieldName);
    lines.append(QStringLiteral("Main Page Options:"));
    addPageBlock(lines, project.MainPage);
    // The body block follows the deepest page only: a 2-level project lists main page, level-2
    // page, then the body format.
    if (project.Levels() == 1)
        addBodyBlock(lines, project);
    if (project.Levels() >= 2) {
        lines.append(QStringLiteral("Level-2 Page Options:"));
        addPageBlock(lines, project.Level2Page);
        if (project.Levels() == 2)
            addBodyBlock(lines, project);
    }
    if (project.Levels() == 3) {
        lines.append(QStringLiteral("Level-3 Page Options:"));
        addPageBlock(lines, project.Level3Page);
        addBodyBlock(lines, project);
    }
    return lines;
}

} // namespace html
