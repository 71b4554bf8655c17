// The run of the page writer: the output folder, the page pictures, and each page's frame or template.
#include "HtmlTags.h"
#include "HtmlWriterPrivate.h"
#include "PagePictures.h"
#include "RecordSource.h"
#include "SiteFiles.h"
#include "store/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace html {

using namespace tags;

// Only references are kept, so the project, record source, field values and prompts must outlive
// the writer.
HtmlWriter::HtmlWriter(const THtmlData& project, RecordSource& records, const FieldValues& values,
                       store::Prompts& prompts)
    : m_project(project), m_records(records), m_values(values), m_prompts(prompts)
{}

HtmlWriter::~HtmlWriter() = default;

HtmlWriter::Outcome HtmlWriter::Generate(const QString& mainPagePath)
{
    // Cleared on every run, so one writer can run Generate more than once.
    m_errors = 0;
    m_stopRequested = false;
    m_folder = std::make_unique<OutputFolder>(m_project.ReportDir);
    // An empty folder name is refused before make is tried. Nothing is recorded in SiteFiles for
    // this case.
    if (m_project.ReportDir.isEmpty() || !m_folder->make()) {
        m_prompts.error(m_project.ReportDir + QStringLiteral(" directory could not be created!"));
        return Outcome::NotGenerated;
    }
    const Outcome outcome = generateInFolder(mainPagePath);
    // Once the folder exists, its list of written files is passed on whatever the outcome,
    // including NotGenerated and Stopped.
    SiteFiles::Record(m_folder->path(), m_folder->written());
    return outcome;
}

HtmlWriter::Outcome HtmlWriter::generateInFolder(const QString& mainPagePath)
{
    // Letters are checked first, so a bad name stops the run before any picture is prepared or any
    // page is opened.
    if (!checkLetters())
        return Outcome::NotGenerated;

    const int levels = m_project.Levels();
    // Pictures are prepared only for the levels in use: level 2 from two levels up, level 3 only
    // at three. The first failure skips the rest, since picturesReady is tested before each call.
    bool picturesReady = preparePictures(m_project.MainPage);
    if (picturesReady && levels >= 2)
        picturesReady = preparePictures(m_project.Level2Page);
    if (picturesReady && levels == 3)
        picturesReady = preparePictures(m_project.Level3Page);
    if (!picturesReady) {
        m_prompts.error(QString::fromLatin1(MissingGraphicsMessage));
        return Outcome::NotGenerated;
    }
    // Needs the folder and pictures in place. It fills m_fields and the group indexes that the
    // body lambda below reads.
    resolveFields();

    m_main = std::make_unique<Page>();
    m_main->settings = &m_project.MainPage;
    const QString mainFolder = QFileInfo(mainPagePath).absolutePath();
    // When the main page lies outside the output folder, picture names get the relative path to
    // that folder as a prefix. For example, a main page in /site and a folder /site/out give
    // "out/". A main page inside the folder gets an empty prefix.
    if (QDir::cleanPath(mainFolder) != m_folder->path())
        m_main->prefix = QDir(mainFolder).relativeFilePath(m_folder->path()) + QLatin1Char('/');
    // The level pages only get their settings here. Their files are opened later through
    // openLevelPage.
    m_level2 = std::make_unique<Page>();
    m_level2->settings = &m_project.Level2Page;
    m_level3 = std::make_unique<Page>();
    m_level3->settings = &m_project.Level3Page;

    // If the main page cannot be claimed or opened, the run ends with Completed, not NotGenerated.
    if (!m_folder->claimPath(mainPagePath) ||
        !openPageFile(*m_main, QFileInfo(mainPagePath).absoluteFilePath()))
        return Outcome::Completed;
    // The body depends on how many groups were actually resolved. Three levels with GroupBy2 not
    // found falls back to the two-level body. With no group the records are written flat, and with
    // no fields at all no body is written.
    writeMainPage([this, levels] {
        if (!m_project.MainPage.IncludeBody)
            return;
        if (levels >= 2 && m_group1 >= 0) {
            if (levels == 3 && m_group2 >= 0)
                writeThreeLevelBody(*m_main);
            else
                writeTwoLevelBody(*m_main);
        } else if (!m_fields.empty()) {
            writeRecordsBody(*m_main);
        }
    });
    // Stopped is reported only when m_stopRequested was set during the body.
    return m_stopRequested ? Outcome::Stopped : Outcome::Completed;
}

bool HtmlWriter::checkLetters()
{
    const int levels = m_project.Levels();
    // Only the letters of the levels in use are checked, from the main page's letter up to the
    // third level's.
    QList<quint8> letters = {m_project.ImageLetter};
    if (levels >= 2)
        letters.append(m_project.Level2Letter);
    if (levels == 3)
        letters.append(m_project.Level3Letter);
    for (const quint8 letter : letters) {
        const QString text = LetterText(letter);
        // An empty letter text is skipped. Otherwise the test uses a sample name such as "X1.htm",
        // and the letter is escaped for the message.
        if (!text.isEmpty() && !OutputFolder::IsSafeName(text + QStringLiteral("1.htm"))) {
            m_prompts.error(QStringLiteral("File names cannot start with \"%1\"!").arg(text.toHtmlEscaped()));
            return false;
        }
    }
    // Compared after case folding, so "b" and "B" count as the same letter.
    if (levels == 3 && LetterText(m_project.Level2Letter).toCaseFolded() ==
                           LetterText(m_project.Level3Letter).toCaseFolded()) {
        m_prompts.error(QStringLiteral("The 2nd and 3rd level pages must start with different letters!"));
        return false;
    }
    return true;
}

bool HtmlWriter::preparePictures(const TPageData& page)
{
    QStringList paths;
    // The background counts only when page attributes are on. Menu pictures count only when the
    // page is also embedded in a table and has a menu kind other than none.
    if (page.IncludeAttributes)
        paths.append(page.BgPicture);
    if (page.IncludeAttributes && page.EmbedInTable && page.MenuKind != TPageData::NoMenu) {
        // Items of both menus are prepared, whichever single menu the menu kind selects.
        for (const THtmlMenu* menu : {&page.HorizontalMenu, &page.VerticalMenu}) {
            for (const THtmlMenuItem& item : menu->Items)
                paths.append(item.Picture);
        }
    }
    if (page.IncludeHeader)
        paths.append(page.Header.Picture);
    if (page.IncludeFooter)
        paths.append(page.Footer.Picture);
    for (const QString& path : paths) {
        // Stops at the first path that cannot be prepared. A single message is shown for the whole
        // page.
        if (!PagePictures::Prepare(path, m_project.ImageFormat, *m_folder)) {
            m_prompts.error(QString::fromLatin1(GraphicErrorMessage));
            return false;
        }
    }
    return true;
}

void HtmlWriter::resolveFields()
{
    m_fields.clear();
    m_anyTotal = false;
    // One switch decides whether all fields use their own label and data attributes and label cell
    // colour, or all use the project-wide ones.
    const bool individual = m_project.IndividualAttrs;
    for (const TDataField& settings : m_project.Fields) {
        RunField field;
        field.settings = &settings;
        field.position = m_values.labelPosition(settings.FieldName);
        // Fields whose name no longer has a label position are dropped. The remaining fields keep
        // their project order.
        if (field.position < 0)
            continue; // a field no longer in the label list
        field.kind = m_values.kind(field.position);
        field.labelAttr = individual ? &settings.LabelAttr : &m_project.LabelAttr;
        field.dataAttr = individual ? &settings.DataAttr : &m_project.DataAttr;
        field.captionCentred = field.labelAttr->Centered;
        field.labelCellColor = individual ? settings.LabelCellColor : m_project.LabelCellColor;
        // LinkFields and TargetFields are read as parallel lists: a field's index in one picks its
        // target name in the other. A missing target entry gives QList::value's empty string.
        const qsizetype link = m_project.LinkFields.indexOf(settings.FieldName);
        if (link >= 0)
            field.linkTarget = m_values.labelPosition(m_project.TargetFields.value(link));
        if (field.kind == FieldKind::Numeric && settings.CalcTotal)
            m_anyTotal = true;
        m_fields.push_back(field);
    }
    m_group1 = m_values.groupByField(m_project.GroupBy1);
    // The second group is looked up only when the first was found. Otherwise it is -1, so a second
    // grouping never stands alone.
    m_group2 = m_group1 >= 0 ? m_values.groupByField(m_project.GroupBy2) : -1;
}

// --- Page files and templates ------------------------------------------------------------------------

bool HtmlWriter::openPageFile(Page& page, const QString& path)
{
    // Per-file state is reset so a Page object can be opened again for another file.
    page.headWritten = false;
    page.templateLine = 0;
    page.indexColumn = 1;
    page.usesTemplate = false;
    // An empty path is reported as "A page", since there is no name to show.
    if (path.isEmpty() || !page.out.open(path)) {
        m_prompts.error((path.isEmpty() ? QStringLiteral("A page") : path) +
                        QStringLiteral(" file could not be created!"));
        return false;
    }
    m_folder->noteWritten(path);
    const TPageData& settings = *page.settings;
    // When the head will be written by writeHead (attributes and prolog), it carries the charset
    // itself. Writing it here as well would duplicate it.
    const bool writesHead = settings.IncludeAttributes && settings.Prolog;
    if (settings.TemplateFile.isEmpty()) {
        page.out.writeLine(DocumentType);
        if (!writesHead)
            page.out.writeLine(CharsetMeta);
        return true;
    }
    // A template that cannot be loaded closes the page file, which stays created and recorded as
    // written.
    if (!page.templatePage.load(settings.TemplateFile)) {
        m_prompts.error(settings.TemplateFile + QStringLiteral(" file could not be opened!"));
        page.out.close();
        return false;
    }
    page.usesTemplate = true;
    const TemplatePage& templatePage = page.templatePage;
    // With a template, the doctype is added only if the template lacks one.
    if (!templatePage.hasDocumentType())
        page.out.writeLine(DocumentType);
    // The charset goes here only if the template declares none and has no head line (copyTemplate
    // inserts it after that line instead). It is also skipped when an 'A' marker will write a
    // prolog head that carries it.
    if (!templatePage.declaresCharset() && templatePage.headLine() < 0 &&
        !(writesHead && templatePage.hasMarker(QLatin1Char('A'))))
        page.out.writeLine(CharsetMeta);
    return true;
}

void HtmlWriter::writeMainPage(const std::function<void()>& body)
{
    Page& page = *m_main;
    // With a template, the body lambda runs at the template's 'B' marker. Without one, the fixed
    // order is head, layout, header, body, footer, layout end, page end.
    if (page.usesTemplate) {
        copyTemplate(page, false, body);
        endPage(page);
        return;
    }
    writeHead(page);
    writeLayoutStart(page);
    writeHeaderOrFooter(page, page.settings->Header, page.settings->IncludeHeader);
    body();
    writeHeaderOrFooter(page, page.settings->Footer, page.settings->IncludeFooter);
    writeLayoutEnd(page);
    writePageEnd(page);
}

bool HtmlWriter::openLevelPage(Page& page, const QString& name)
{
    // An empty path from claim means the name could not be used, and it is reported here.
    // openPageFile reports its own failures.
    const QString path = m_folder->claim(name);
    if (path.isEmpty()) {
        m_prompts.error(name + QStringLiteral(" file could not be created!"));
        return false;
    }
    if (!openPageFile(page, path))
        return false;
    if (page.usesTemplate) {
        // The template is copied up to and including the 'B' line. The caller then writes the
        // group's records, and finishLevelPage continues from the next line.
        if (copyTemplate(page, true, {}))
            return true;
        endPage(page); // no body marker: the group's records are not written
        return false;
    }
    writeHead(page);
    writeLayoutStart(page);
    writeHeaderOrFooter(page, page.settings->Header, page.settings->IncludeHeader);
    return true;
}

void HtmlWriter::finishLevelPage(Page& page)
{
    // Skips pages whose opening failed or that were already ended.
    if (!page.isOpen())
        return;
    if (page.usesTemplate) {
        // Resumes at templateLine, just after the 'B' line. An empty body keeps a later 'B' marker
        // from writing anything.
        copyTemplate(page, false, {});
        endPage(page);
        return;
    }
    writeHeaderOrFooter(page, page.settings->Footer, page.settings->IncludeFooter);
    writeLayoutEnd(page);
    writePageEnd(page);
}

bool HtmlWriter::copyTemplate(Page& page, bool stopAtBody, const std::function<void()>& body)
{
    // templateLine persists in the page, so a second call continues where the first stopped rather
    // than starting over.
    const QStringList& lines = page.templatePage.lines();
    while (page.templateLine < lines.size()) {
        const int index = page.templateLine++;
        const QString& line = lines.at(index);
        page.out.writeLine(TemplatePage::CopiedLine(line));
        // The charset goes right after the template's head line, and only when the template does
        // not declare one itself.
        if (index == page.templatePage.headLine() && !page.templatePage.declaresCharset())
            page.out.writeLine(CharsetMeta);
        const QChar marker = TemplatePage::MarkerOf(line);
        // Returns before the marker is handled, so the body is left to the caller. Reaching the
        // last line returns false.
        if (marker == QLatin1Char('B') && stopAtBody)
            return true;
        writeTemplateMarker(page, marker, body);
    }
    return false;
}

void HtmlWriter::writeTemplateMarker(Page& page, QChar marker, const std::function<void()>& body)
{
    const TPageData& settings = *page.settings;
    switch (marker.unicode()) {
    // headWritten records that the head and layout start were written, so endPage knows to close
    // them.
    case 'A':
        writeHead(page);
        writeLayoutStart(page);
        page.headWritten = true;
        break;
    case 'H':
        writeHeaderOrFooter(page, settings.Header, settings.IncludeHeader);
        break;
    case 'B':
        // Empty for level pages, whose records are written between openLevelPage and
        // finishLevelPage.
        if (body)
            body();
        break;
    case 'F':
        writeHeaderOrFooter(page, settings.Footer, settings.IncludeFooter);
        break;
    default:
        break;
    }
}

void HtmlWriter::endPage(Page& page)
{
    // Without an 'A' marker nothing was opened by the writer, so nothing is written after the
    // template's last line and only the file is closed.
    if (page.headWritten) {
        writeLayoutEnd(page);
        writePageEnd(page);
    } else {
        page.out.close();
    }
}

// --- Head, layout, menus, header and footer ----------------------------------------------------------

QString HtmlWriter::pictureReference(const Page& page, const QString& storedPath) const
{
    // Example: with prefix "out/", the stored path becomes "out/" plus the output name that
    // PagePictures gives for the project's image format. It is escaped for use inside a
    // double-quoted attribute.
    return AttributeValue(page.prefix + PagePictures::OutputName(storedPath, m_project.ImageFormat));
}

void HtmlWriter::writeHead(Page& page)
{
    const TPageData& settings = *page.settings;
    // With attributes off, no HTML, HEAD or BODY tag is written; writePageEnd mirrors this.
    if (!settings.IncludeAttributes)
        return;
    PageOutput& out = page.out;
    if (settings.Prolog) {
        out.writeLine(QStringLiteral("<HTML>"));
        out.writeLine(QStringLiteral("<HEAD>"));
        out.writeLine(CharsetMeta);
        // The title is written as typed, without escaping.
        if (!settings.Title.isEmpty())
            out.writeLine(QStringLiteral("<TITLE>") + settings.Title + QStringLiteral("</TITLE>"));
        if (!settings.Keywords.isEmpty()) {
            // Keywords are joined with ", ", so ["a","b"] gives CONTENT="a, b".
            out.write(QStringLiteral("<META NAME=\"keywords\" CONTENT=\"") +
                      AttributeValue(settings.Keywords.first()));
            for (qsizetype i = 1; i < settings.Keywords.size(); ++i)
                out.write(QStringLiteral(", ") + AttributeValue(settings.Keywords.at(i)));
            out.writeLine(QStringLiteral("\">"));
        }
        if (!settings.Description.isEmpty()) {
            out.write(QStringLiteral("<META NAME=\"description\" CONTENT=\""));
            for (qsizetype i = 0; i + 1 < settings.Description.size(); ++i)
                out.writeLine(AttributeValue(settings.Description.at(i)));
            out.writeLine(AttributeValue(settings.Description.last()) + QStringLiteral("\">"));
        }
        out.writeLine(QStringLiteral("</HEAD>"));
    }
    // Without a prolog the BODY tag is still written whenever attributes are on.
    out.write(QStringLiteral("<BODY LINK=\"") + ColorText(settings.LinkColor) +
              QStringLiteral("\" VLINK=\"") + ColorText(settings.VLinkColor) + QStringLiteral("\" ALINK=\"") +
              ColorText(settings.ALinkColor) + QStringLiteral("\" BGCOLOR=\"") + ColorText(settings.BgColor) +
              QLatin1Char('"'));
    if (!settings.BgPicture.isEmpty())
        out.write(QStringLiteral(" BACKGROUND=\"") + pictureReference(page, settings.BgPicture) +
                  QLatin1Char('"'));
    out.writeLine(QStringLiteral(">"));
}

void HtmlWriter::writePageEnd(Page& page)
{
    const TPageData& settings = *page.settings;
    // Same conditions as writeHead, so the closing tags match what was opened. The file is closed
    // in every case.
    if (settings.IncludeAttributes) {
        page.out.writeLine(QStringLiteral("</BODY>"));
        if (settings.Prolog)
            page.out.writeLine(QStringLiteral("</HTML>"));
    }
    page.out.close();
}

// A 2x2 table. The top-left cell is the margin, sized LeftMargin by TopMargin. The top-right cell
// holds the horizontal menu and the bottom-left cell the vertical menu. The bottom-right cell is
// left open for the page content.
void HtmlWriter::writeLayoutStart(Page& page)
{
    const TPageData& settings = *page.settings;
    // writeLayoutEnd tests the same two flags, so the content cell, row and table are closed
    // exactly when they were opened.
    if (!settings.IncludeAttributes || !settings.EmbedInTable)
        return;
    PageOutput& out = page.out;
    out.writeLine(QStringLiteral("<TABLE WIDTH=\"100%\" BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"5\">"));
    out.writeLine(QStringLiteral("<TR>"));
    out.write(
        QStringLiteral("<TD WIDTH=\"%1\" HEIGHT=\"%2\"").arg(settings.LeftMargin).arg(settings.TopMargin));
    if (settings.UseLeftMarginColor)
        out.write(ColorAttribute(settings.LeftMarginColor));
    out.writeLine(QStringLiteral(">"));
    out.writeLine(QStringLiteral("</TD>"));
    out.write(QStringLiteral("<TD NOWRAP"));
    if (settings.UseTopMarginColor)
        out.write(ColorAttribute(settings.TopMarginColor));
    out.writeLine(QStringLiteral(">"));
    if (settings.MenuKind == TPageData::HorizontalMenuOnly || settings.MenuKind == TPageData::BothMenus)
        writeMenu(page, settings.HorizontalMenu, false);
    out.writeLine(QStringLiteral("</TD>"));
    out.writeLine(QStringLiteral("</TR>"));
    out.writeLine(QStringLiteral("<TR>"));
    out.write(QStringLiteral("<TD VALIGN=TOP"));
    if (settings.UseLeftMarginColor)
        out.write(ColorAttribute(settings.LeftMarginColor));
    out.writeLine(QStringLiteral(">"));
    if (settings.MenuKind == TPageData::VerticalMenuOnly || settings.MenuKind == TPageData::BothMenus)
        writeMenu(page, settings.VerticalMenu, true);
    out.writeLine(QStringLiteral("</TD>"));
    out.writeLine(QStringLiteral("<TD>"));
}

void HtmlWriter::writeLayoutEnd(Page& page)
{
    const TPageData& settings = *page.settings;
    if (!settings.IncludeAttributes || !settings.EmbedInTable)
        return;
    page.out.writeLine(QStringLiteral("</TD>"));
    page.out.writeLine(QStringLiteral("</TR>"));
    page.out.writeLine(QStringLiteral("</TABLE>"));
}

void HtmlWriter::writeMenu(Page& page, const THtmlMenu& menu, bool vertical)
{
    PageOutput& out = page.out;
    // Each item is written in the same order: an optional link, an optional picture with its hint
    // as ALT, the font and style openings, the text, then the closings in reverse.
    for (const THtmlMenuItem& item : menu.Items) {
        const bool link = !item.Link.isEmpty();
        if (link)
            out.write(QStringLiteral("<A HREF=\"") + AttributeValue(item.Link) + QStringLiteral("\">"));
        if (!item.Picture.isEmpty())
            out.write(QStringLiteral("<IMG BORDER=0 SRC=\"") + pictureReference(page, item.Picture) +
                      QStringLiteral("\" ALT=\"") + AttributeValue(item.Hint) + QStringLiteral("\">"));
        out.writeLine(FullFontTag(menu.Color, menu.Size, menu.FontName));
        out.writeLineIfAny(HeadingStart(menu.Style));
        out.writeLineIfAny(BoldStart(menu.Bold) + ItalicStart(menu.Italic) + UnderlineStart(menu.Underline));
        // Item text is written as typed.
        if (item.ShowText)
            out.write(item.Text);
        // Vertical items end with <BR> so each sits on its own line. Horizontal items end with a
        // space and follow one another.
        if (vertical) {
            out.write(QStringLiteral(" "));
            if (link)
                out.write(QStringLiteral(" </A>"));
            out.writeLine(QStringLiteral("<BR>"));
        } else {
            out.writeLine(link ? QStringLiteral(" </A>") : QStringLiteral(" "));
        }
        out.writeLineIfAny(UnderlineEnd(menu.Underline) + ItalicEnd(menu.Italic) + BoldEnd(menu.Bold));
        out.writeLineIfAny(HeadingEnd(menu.Style));
        out.writeLine(QStringLiteral("</FONT>"));
    }
}

void HtmlWriter::writeHeaderOrFooter(Page& page, const THFData& part, bool include)
{
    if (!include)
        return;
    PageOutput& out = page.out;
    // A header or footer from a file is copied in as it is. A missing file is skipped without a
    // message, and an unreadable one is reported.
    if (part.Source == THFData::HtmlFileSource) {
        if (!QFileInfo::exists(part.HtmlFile))
            return;
        QFile file(part.HtmlFile);
        if (!file.open(QIODevice::ReadOnly)) {
            m_prompts.error(part.HtmlFile + QStringLiteral(" file could not be opened!"));
            return;
        }
        out.writeLine();
        QString text = DecodeUserHtml(file.readAll());
        // Line endings are normalised and one final newline is dropped, so the split gives no
        // extra empty line at the end.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        for (const QString& line : text.split(QLatin1Char('\n')))
            out.writeLine(line);
        return;
    }
    const quint8 align = part.PictureAlign;
    const bool centred = part.TitleAttr.Centered;
    // Centring around the picture applies only when the picture stands above or below the title. A
    // left or right picture sits beside it.
    const bool pictureAboveOrBelow = align == THFData::AboveTitle || align == THFData::BelowTitle;
    // BelowTitle writes the title first; every other alignment writes the picture first and the
    // title after.
    if (align == THFData::BelowTitle)
        writeHeaderTitle(page, part);
    if (centred && pictureAboveOrBelow)
        out.writeLine(QStringLiteral("<CENTER>"));
    if (!part.Picture.isEmpty()) {
        const QString source =
            QStringLiteral("<IMG SRC=\"") + pictureReference(page, part.Picture) + QLatin1Char('"');
        if (align == THFData::AlignLeft)
            out.writeLine(source + QStringLiteral(" ALIGN=left> <BR>"));
        else if (align == THFData::AlignRight)
            out.writeLine(source + QStringLiteral(" ALIGN=right> <BR>"));
        else
            out.writeLine(source + QStringLiteral(">"));
    }
    if (centred && pictureAboveOrBelow)
        out.writeLine(QStringLiteral("</CENTER>"));
    if (align != THFData::BelowTitle)
        writeHeaderTitle(page, part);
    // With no text lines, the paragraph block and its tags are skipped entirely.
    if (part.Lines.isEmpty())
        return;
    const THtmlTextAttr& text = part.TextAttr;
    out.writeLine(QStringLiteral("<P>"));
    if (text.Centered)
        out.writeLine(QStringLiteral("<CENTER>"));
    // With a heading style the font tag carries only the colour, leaving the size to the heading;
    // without one the size goes in the font tag.
    if (text.Style > 0) {
        out.writeLine(ColorFontTag(text.Color));
        out.writeLine(HeadingStart(text.Style));
    } else {
        out.writeLine(ShortFontTag(text.Color, text.Size));
    }
    out.writeLine(BoldStart(text.Bold) + ItalicStart(text.Italic) + UnderlineStart(text.Underline));
    for (const QString& line : part.Lines)
        out.writeLine(line);
    out.writeLine(UnderlineEnd(text.Underline) + ItalicEnd(text.Italic) + BoldEnd(text.Bold));
    if (text.Style > 0)
        out.writeLine(HeadingEnd(text.Style));
    out.writeLine(QStringLiteral("</FONT>"));
    if (text.Centered)
        out.writeLine(QStringLiteral("</CENTER>"));
    out.writeLine(QStringLiteral("</P>"));
}

void HtmlWriter::writeHeaderTitle(Page& page, const THFData& part)
{
    if (part.Title.isEmpty())
        return;
    PageOutput& out = page.out;
    const THtmlTextAttr& attr = part.TitleAttr;
    const QString starts = BoldStart(attr.Bold) + ItalicStart(attr.Italic) + UnderlineStart(attr.Underline);
    const QString ends = UnderlineEnd(attr.Underline) + ItalicEnd(attr.Italic) + BoldEnd(attr.Bold);
    // A heading is centred through its ALIGN attribute. Plain text is centred with CENTER tags
    // placed inside the style tags.
    if (attr.Style > 0) {
        out.writeLine(ColorFontTag(attr.Color));
        out.writeLine(HeadingStart(attr.Style, attr.Centered));
        out.writeLine(starts + part.Title + ends);
        out.writeLine(HeadingEnd(attr.Style));
    } else {
        out.writeLine(ShortFontTag(attr.Color, attr.Size));
        out.writeLine(starts + CenterStart(attr.Centered) + part.Title + CenterEnd(attr.Centered) + ends);
    }
    out.writeLine(QStringLiteral("</FONT>"));
    // A picture aligned left or right is followed, after the title, by a break that clears it.
    if (!part.Picture.isEmpty() &&
        (part.PictureAlign == THFData::AlignLeft || part.PictureAlign == THFData::AlignRight))
        out.writeLine(QStringLiteral("<BR CLEAR=LEFT>"));
}

// --- Text attribute blocks ---------------------------------------------------------------------------

void HtmlWriter::openAttr(Page& page, const THtmlTextAttr& attr)
{
    // closeAttr must get the same attr, since it writes the closings in exactly the reverse order:
    // centre, underline, italic, bold, heading, font.
    page.out.writeLine(FullFontTag(attr.Color, attr.Size, attr.FontName));
    page.out.writeLineIfAny(HeadingStart(attr.Style));
    page.out.writeLineIfAny(BoldStart(attr.Bold) + ItalicStart(attr.Italic) + UnderlineStart(attr.Underline) +
                            CenterStart(attr.Centered));
}

void HtmlWriter::closeAttr(Page& page, const THtmlTextAttr& attr)
{
    page.out.writeLineIfAny(CenterEnd(attr.Centered) + UnderlineEnd(attr.Underline) + ItalicEnd(attr.Italic) +
                            BoldEnd(attr.Bold));
    page.out.writeLineIfAny(HeadingEnd(attr.Style));
    page.out.writeLine(QStringLiteral("</FONT>"));
}

void HtmlWriter::writeCaptionBlock(Page& page, const RunField& field)
{
    openAttr(page, *field.labelAttr);
    // The caption is escaped, so a typed name such as "A<B" shows as typed.
    page.out.writeLine(Escaped(field.settings->DisplayName));
    closeAttr(page, *field.labelAttr);
}

} // namespace html
