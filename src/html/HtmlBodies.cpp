// The bodies of the pages: records as plain lists or tables, group headings and totals, the group index
// lists, and the 1-, 2- and 3-level flows that walk the records once.
#include "dbase/Table.h"
#include "HtmlTags.h"
#include "HtmlWriterPrivate.h"
#include "OutputFolder.h"
#include "pictures/PictureFile.h"
#include "RecordSource.h"

#include <QFile>
#include <QRegularExpression>
#include <stdexcept>

namespace html {

using namespace tags;

namespace {

// No field value equals it, so the first record always starts a group.
const QString initialGroupText = QString(QChar(1)) + QChar(2) + QChar(3);

// The address a link target's value makes; empty for one that would run a script.
QString linkAddress(const QString& target)
{
    QString address = target;
    if (!target.contains(QLatin1Char(':'))) {
        if (target.contains(QLatin1Char('@')))
            address = QStringLiteral("mailto:") + target;
        else if (target.count(QLatin1Char('.')) > 1)
            address = QStringLiteral("http://") + target;
    }
    QString scheme = address.section(QLatin1Char(':'), 0, 0);
    // Control characters and spaces are removed from the scheme before it is compared, so "java
    // script:" is matched the same as "javascript:".
    scheme.remove(QRegularExpression(QStringLiteral("[\\x00-\\x20]")));
    for (const char* dangerous : {"javascript", "vbscript", "data"}) {
        // The colon test keeps a value with no scheme at all, such as a plain "data", from being
        // refused, since section returns the whole text when there is no colon.
        if (address.contains(QLatin1Char(':')) &&
            scheme.compare(QLatin1String(dangerous), Qt::CaseInsensitive) == 0)
            return {};
    }
    return address;
}

} // namespace

// --- Records ----------------------------------------------------------------------------------------

QString HtmlWriter::groupText(int labelPosition)
{
    // A table error while reading the group field counts one error and groups the record under
    // empty text.
    try {
        return m_values.text(m_records.table(), labelPosition);
    } catch (const std::runtime_error&) {
        ++m_errors;
        return {};
    }
}

void HtmlWriter::resetGroups()
{
    // The sentinel makes the first record differ from any group text, and the counters start at 1
    // because they number the level pages.
    m_last1 = m_last2 = initialGroupText;
    m_counter1 = m_counter2 = 1;
}

bool HtmlWriter::moveOn()
{
    // Gives the yield hook a turn after each record; a stop request ends the walk before the next
    // record is written, not in the middle of one.
    m_records.next();
    if (yield)
        yield();
    return !m_records.atEnd() && !m_stopRequested;
}

void HtmlWriter::writeRecordsBody(Page& page)
{
    resetGroups();
    m_records.first();
    // An empty table writes no body at all, not even an empty table.
    if (m_records.atEnd())
        return;
    // The first group's headings are written here, before the first record, because groupStart
    // compares against the sentinel texts.
    groupStart(page);
    int number = 1;
    for (;;) {
        writeRecord(page, number++);
        if (!moveOn())
            break;
        if (m_group1 >= 0) {
            // A level-1 change restarts the group; groupStart then writes a level-2 heading only
            // when the level-2 text also differs, so going from A/x to B/x writes heading B alone.
            if (groupText(m_group1) != m_last1) {
                groupEnd(page);
                groupStart(page);
            } else if (m_group2 >= 0 && groupText(m_group2) != m_last2) {
                groupEnd(page);
                groupStart(page);
            }
        }
    }
    groupEnd(page);
}

void HtmlWriter::groupStart(Page& page)
{
    // Restarts the row count that drives alternate row colours, so every group's table begins with
    // the same colouring.
    m_rows = 0;
    groupHeadingCheck(page, 1);
    groupHeadingCheck(page, 2);
    if (m_project.BodyFormat == THtmlData::Tabular) {
        tableStart(page);
    } else if (!m_project.IndividualAttrs && !m_project.FieldLabels) {
        openAttr(page, m_project.DataAttr);
        m_groupFontOpen = true;
    }
}

void HtmlWriter::groupEnd(Page& page)
{
    if (m_project.BodyFormat == THtmlData::Tabular) {
        totalsRowAndTableEnd(page);
    } else if (m_groupFontOpen) {
        closeAttr(page, m_project.DataAttr);
        m_groupFontOpen = false;
    }
}

void HtmlWriter::groupHeadingCheck(Page& page, int level)
{
    // A field of -1 means no grouping at this level.
    const int field = level == 1 ? m_group1 : m_group2;
    if (field < 0)
        return;
    QString& last = level == 1 ? m_last1 : m_last2;
    const QString text = groupText(field);
    // Unchanged text writes no heading, which is how a level-2-only change leaves the level-1
    // heading out.
    if (text == last)
        return;
    last = text;
    // The counter moves even when headings are hidden, since page names depend on it.
    ++(level == 1 ? m_counter1 : m_counter2);
    if (!m_project.DisplayGroupHeader)
        return;
    openAttr(page, m_project.GroupHeaderAttr);
    page.out.writeLine(Escaped(text) + (level == 1 ? QStringLiteral("<BR>") : QString()));
    closeAttr(page, m_project.GroupHeaderAttr);
}

void HtmlWriter::tableStart(Page& page)
{
    // Totals are cleared per table, so each group's totals row sums only that group's records.
    m_totals.assign(m_fields.size(), 0.0L);
    PageOutput& out = page.out;
    const THtmlData& p = m_project;
    if (p.TableCentered)
        out.writeLine(QStringLiteral("<CENTER>"));
    out.write(QStringLiteral("<TABLE"));
    if (p.TableCentered)
        out.write(QStringLiteral(" ALIGN=CENTER"));
    if (p.BorderWidth > 0)
        out.write(QStringLiteral(" BORDER=\"%1\"").arg(p.BorderWidth));
    // A table background is written only when it differs from the page background and the table is
    // not transparent.
    if (p.DataCellColor != page.settings->BgColor && !p.TransparentTable)
        out.write(ColorAttribute(p.DataCellColor));
    if (p.TableWidthMode == THtmlData::PercentOfScreen)
        out.write(QStringLiteral(" WIDTH=\"%1%\"").arg(p.TableWidthPercent));
    else if (p.TableWidthMode == THtmlData::InPixels)
        out.write(QStringLiteral(" WIDTH=\"%1\"").arg(p.TableWidthPixels));
    out.writeLine(QStringLiteral(">"));
    if (!p.ColumnHeaders)
        return;
    out.writeLine(QStringLiteral("<TR>"));
    for (const RunField& field : m_fields) {
        QString cell = QStringLiteral("<TD");
        if (field.settings->WidthPx > 0)
            cell += QStringLiteral(" WIDTH=\"%1\"").arg(field.settings->WidthPx);
        if (field.labelCellColor != p.DataCellColor)
            cell += ColorAttribute(field.labelCellColor);
        // A centred caption wins over the right alignment numeric columns otherwise get.
        if (field.captionCentred)
            cell += QStringLiteral(" ALIGN=CENTER");
        else if (field.kind == FieldKind::Numeric)
            cell += QStringLiteral(" ALIGN=RIGHT");
        out.writeLine(cell + QLatin1Char('>'));
        writeCaptionBlock(page, field);
        out.writeLine(QStringLiteral("</TD>"));
    }
    out.writeLine(QStringLiteral("</TR>"));
}

QString HtmlWriter::cellColor(const RunField& field) const
{
    // m_rows is incremented before a row's cells are written, so the first record (count 1) keeps
    // the table colour and the second (count 2) gets the label cell colour; the totals row also
    // counts.
    if (m_project.AlternateRows && m_rows % 2 == 0)
        return ColorAttribute(field.labelCellColor);
    // Per-field data colours apply only where alternate row colouring has not already chosen one.
    if (m_project.IndividualAttrs && field.settings->DataCellColor != m_project.DataCellColor)
        return ColorAttribute(field.settings->DataCellColor);
    return {};
}

void HtmlWriter::totalsRowAndTableEnd(Page& page)
{
    PageOutput& out = page.out;
    // The totals row appears only when a field asks for totals; every other cell in it holds just
    // a line break.
    if (m_anyTotal) {
        out.writeLine(QStringLiteral("<TR>"));
        ++m_rows;
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const RunField& field = m_fields[i];
            const QString cell =
                field.captionCentred ? QStringLiteral("<TD") : QStringLiteral("<TD ALIGN=RIGHT");
            const THtmlTextAttr& data = m_project.DataAttr;
            out.writeLine(cell + cellColor(field) + QLatin1Char('>') +
                          FullFontTag(data.Color, data.Size, data.FontName));
            if (field.kind == FieldKind::Numeric && field.settings->CalcTotal) {
                // Sums are kept as long double and narrowed to double only for formatting.
                const QString total =
                    m_values.numberText(static_cast<double>(m_totals[i]), field.settings->Decimals);
                out.writeLine(field.captionCentred
                                  ? QStringLiteral("<CENTER>") + total + QStringLiteral("</CENTER>")
                                  : total);
            }
            out.writeLine(QStringLiteral("<BR></TD>"));
        }
        out.writeLine(QStringLiteral("</TR>"));
    }
    out.writeLine(QStringLiteral("</TABLE>"));
    out.writeLine(QStringLiteral("<BR>"));
    if (m_project.TableCentered)
        out.writeLine(QStringLiteral("</CENTER>"));
}

void HtmlWriter::writeRecord(Page& page, int number)
{
    PageOutput& out = page.out;
    const bool tabular = m_project.BodyFormat == THtmlData::Tabular;
    // Per-field attributes are opened for every value when labels or individual attributes are on;
    // otherwise the group-wide font from groupStart covers the values.
    const bool plainAttrs = m_project.FieldLabels || m_project.IndividualAttrs;
    if (tabular)
        out.writeLine(QStringLiteral("<TR>"));
    ++m_rows;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const RunField& field = m_fields[i];
        if (tabular) {
            QString cell = QStringLiteral("<TD");
            if (field.kind == FieldKind::Numeric) {
                if (!field.captionCentred)
                    cell = QStringLiteral("<TD ALIGN=RIGHT");
                try {
                    // A value that cannot be read is left out of the total; writeValue reads it
                    // again and counts the error there, so it is counted once.
                    if (i < m_totals.size())
                        m_totals[i] += m_records.table().asNumber(
                            static_cast<std::size_t>(FieldValues::columnOf(field.position)));
                } catch (const std::runtime_error&) {
                    // counted when the value is written
                }
            }
            out.writeLine(cell + cellColor(field) + QLatin1Char('>'));
            openAttr(page, *field.dataAttr);
        } else {
            // Plain records are paragraphs; with labels each caption becomes a DT and the value a
            // DD.
            out.write(QStringLiteral("<P>"));
            if (m_project.FieldLabels) {
                out.write(QStringLiteral("<DT>"));
                writeCaptionBlock(page, field);
                out.writeLine(QStringLiteral("<DD>"));
            }
            if (plainAttrs)
                openAttr(page, *field.dataAttr);
        }
        writeValue(page, field, number);
        if (tabular) {
            out.writeLine(QStringLiteral("</TD>"));
        } else {
            if (plainAttrs)
                closeAttr(page, *field.dataAttr);
            out.write(QStringLiteral("</P>"));
        }
    }
    if (tabular)
        out.writeLine(QStringLiteral("</TR>"));
    else
        out.writeLine(m_project.SeparateRecords ? QStringLiteral("<HR>") : QStringLiteral("<BR>"));
}

void HtmlWriter::writeValue(Page& page, const RunField& field, int number)
{
    PageOutput& out = page.out;
    const bool tabular = m_project.BodyFormat == THtmlData::Tabular;
    const dbase::Table& table = m_records.table();
    // Tracks whether the anchor was opened so it is closed even when reading the value throws
    // after it.
    bool linked = false;
    try {
        if (field.linkTarget >= 0) {
            // The link address comes from another field's text, given by linkTarget; an address
            // refused by linkAddress writes no anchor, and the value is written unlinked.
            const QString address = linkAddress(m_values.text(table, field.linkTarget));
            if (!address.isEmpty()) {
                out.writeLine(QStringLiteral("<A HREF=\"") + Escaped(address) + QStringLiteral("\">"));
                linked = true;
            }
        }
        switch (field.kind) {
        case FieldKind::Character:
        case FieldKind::Numeric:
        case FieldKind::Date: {
            const QString text = m_values.text(table, field.position, field.settings->Decimals);
            // An empty value in a table becomes a line break so the cell still has content.
            out.writeLine(text.isEmpty() && tabular ? QStringLiteral("<BR>") : Escaped(text));
            break;
        }
        case FieldKind::Memo: {
            const QStringList lines = m_values.memoLines(table, field.position);
            for (const QString& line : lines)
                out.writeLine(line.isEmpty() ? QStringLiteral("<BR>") : Escaped(line));
            if (lines.isEmpty() && tabular)
                out.writeLine(QStringLiteral("<BR>"));
            break;
        }
        case FieldKind::Picture:
            writePicture(page, field, number);
            break;
        case FieldKind::Other:
            break;
        }
    } catch (const std::runtime_error&) {
        ++m_errors;
    }
    if (linked)
        out.writeLine(QStringLiteral("</A>"));
}

void HtmlWriter::writePicture(Page& page, const RunField& field, int number)
{
    const QImage picture = m_values.picture(m_records.table(), field.position);
    // An empty picture writes nothing outside a table and a line break inside one.
    if (picture.isNull()) {
        if (m_project.BodyFormat == THtmlData::Tabular)
            page.out.writeLine(QStringLiteral("<BR>"));
        return;
    }
    // The name joins the image letter, the field's label position and the record number, so field
    // 3 of record 12 ends in "3_12.jpg" when converting to JPEG.
    const QString name =
        LetterText(m_project.ImageLetter) + QString::number(field.position) + QLatin1Char('_') +
        QString::number(number) +
        (m_project.ImageFormat == THtmlData::ConvertToJpeg ? QStringLiteral(".jpg") : QStringLiteral(".gif"));
    // Only with ImageFiles 0 are picture files written; otherwise only the tag is written.
    if (m_project.ImageFiles == 0) {
        // A picture that cannot be saved is skipped; its tag is written all the same.
        // Written plainly: a site's pictures are made anew each run and need no safe replacement, which
        // would cost a flush to the disk per picture.
        const QString path = m_folder->claim(name);
        const QByteArray bytes = pictures::PictureFile::encode(
            picture, m_project.ImageFormat == THtmlData::ConvertToJpeg ? pictures::PictureFile::Format::Jpeg
                                                                       : pictures::PictureFile::Format::Gif);
        QFile file(path);
        if (!path.isEmpty() && !bytes.isEmpty() && file.open(QIODevice::WriteOnly)) {
            // The path is noted as written before the bytes go out, once the file is open.
            m_folder->noteWritten(path);
            file.write(bytes);
        }
    }
    // The page prefix lets pages in another folder reach the pictures.
    page.out.writeLine(QStringLiteral("<IMG SRC=\"") + AttributeValue(page.prefix + name) +
                       QStringLiteral("\">"));
}

// --- Index lists ------------------------------------------------------------------------------------

void HtmlWriter::indexStart(Page& page)
{
    const TPageData& p = *page.settings;
    if (p.IndexCentered)
        page.out.writeLine(QStringLiteral("<CENTER>"));
    // A positive column count lays the index out as a bordered table; otherwise the entries run as
    // one list inside the index font, heading and style tags.
    if (p.IndexColumns > 0) {
        page.out.write(QStringLiteral("<TABLE CELLPADDING=\"8\" BORDER=\"1\""));
        if (p.IndexTableColor != p.BgColor && !p.IndexTransparent)
            page.out.write(ColorAttribute(p.IndexTableColor));
        page.out.writeLine(QStringLiteral(">"));
        // indexColumn counts the next cell in the current row, starting at 1.
        page.indexColumn = 1;
    } else {
        writeIndexFont(page);
    }
}

void HtmlWriter::writeIndexFont(Page& page)
{
    const TPageData& p = *page.settings;
    QString attributes;
    if (!p.IndexFont.isEmpty())
        attributes += QStringLiteral(" FACE=\"") + AttributeValue(p.IndexFont) + QLatin1Char('"');
    if (p.IndexSize > 0)
        attributes += QStringLiteral(" SIZE=\"%1\"").arg(p.IndexSize);
    if (!attributes.isEmpty())
        page.out.writeLine(QStringLiteral("<FONT ") + attributes + QLatin1Char('>'));
    page.out.writeLineIfAny(HeadingStart(p.IndexStyle));
    // Bold, italic and centre tags open in this order and indexEnd closes them in reverse.
    page.out.writeLineIfAny(BoldStart(p.IndexBold) + ItalicStart(p.IndexItalic) +
                            CenterStart(p.IndexCentered));
}

void HtmlWriter::indexEntry(Page& page, const QString& pageName, const QString& text)
{
    const TPageData& p = *page.settings;
    if (p.IndexColumns > 0) {
        if (page.indexColumn == 1)
            page.out.writeLine(QStringLiteral("<TR>"));
        page.out.writeLine(QStringLiteral("<TD>"));
        // In table mode each cell gets its own copy of the index font tags.
        writeIndexFont(page);
    }
    page.out.writeLine(QStringLiteral("<LI> <A HREF=\"") + AttributeValue(page.prefix + pageName) +
                       QStringLiteral("\">") + Escaped(text) + QStringLiteral("</A>"));
    // With three columns, the third entry moves the count to 4, which closes the row and restarts
    // at 1.
    if (p.IndexColumns > 0 && ++page.indexColumn > p.IndexColumns) {
        page.indexColumn = 1;
        page.out.writeLine(QStringLiteral("</TR>"));
    }
}

void HtmlWriter::indexEnd(Page& page)
{
    const TPageData& p = *page.settings;
    if (p.IndexColumns > 0) {
        // Pads an unfinished row: five entries in three columns leave the count at 3, so one empty
        // cell is added before the row closes.
        if (page.indexColumn > 1) {
            while (page.indexColumn <= p.IndexColumns) {
                page.out.writeLine(QStringLiteral("<TD><BR></TD>"));
                ++page.indexColumn;
            }
            page.out.writeLine(QStringLiteral("</TR>"));
        }
        page.out.writeLine(QStringLiteral("</TABLE>"));
    } else {
        page.out.writeLineIfAny(CenterEnd(p.IndexCentered) + ItalicEnd(p.IndexItalic) + BoldEnd(p.IndexBold));
        page.out.writeLineIfAny(HeadingEnd(p.IndexStyle));
        if (!p.IndexFont.isEmpty() || p.IndexSize > 0)
            page.out.writeLine(QStringLiteral("</FONT>"));
    }
    if (p.IndexCentered)
        page.out.writeLine(QStringLiteral("</CENTER>"));
}

// --- Flows ------------------------------------------------------------------------------------------

QString HtmlWriter::levelPageName(quint8 letter, int counter) const
{
    // The page name is the letter's text, the counter and ".htm", so counter 1 gives a name ending
    // in "1.htm".
    return LetterText(letter) + QString::number(counter) + QStringLiteral(".htm");
}

void HtmlWriter::closeLevelPage(Page& page, LevelContent content)
{
    // A page that failed to open, or was never opened, is left alone.
    if (!page.isOpen())
        return;
    if (content == LevelContent::Records)
        groupEnd(page);
    else
        indexEnd(page);
    finishLevelPage(page);
}

void HtmlWriter::nextLevelPage(Page& parent, Page& page, LevelContent content, quint8 letter, int& counter,
                               const QString& text)
{
    const QString name = levelPageName(letter, counter);
    // The parent's index entry is written before the page is opened, so it appears even if opening
    // fails; blank group text is shown as BlankGroupText.
    indexEntry(parent, name, text.isEmpty() ? QString::fromLatin1(BlankGroupText) : text);
    // The counter moves even when the page cannot be opened, keeping the names of later pages as
    // they would be otherwise.
    ++counter;
    closeLevelPage(page, content);
    // When opening fails, nothing is started on the page, and the flows skip records while it
    // stays closed.
    if (!openLevelPage(page, name))
        return;
    if (content == LevelContent::Records)
        groupStart(page);
    else
        indexStart(page);
}

void HtmlWriter::writeTwoLevelBody(Page& main)
{
    resetGroups();
    m_records.first();
    if (m_records.atEnd())
        return;
    // The main page holds an index of level-1 groups; each group's records go on their own level-2
    // page.
    indexStart(main);
    Page& level2 = *m_level2;
    int number = 1;
    for (;;) {
        const QString text1 = groupText(m_group1);
        // The sentinel makes the first record always open the first level-2 page.
        if (text1 != m_last1) {
            nextLevelPage(main, level2, LevelContent::Records, m_project.Level2Letter, m_counter1, text1);
            m_last1 = text1;
        }
        if (level2.isOpen())
            writeRecord(level2, number);
        // The record number moves even for records skipped on a closed page, so picture names stay
        // tied to a record's position.
        ++number;
        if (!moveOn())
            break;
        // Only a level-2 change within the same level-1 group splits the page's table; a level-1
        // change has already opened a fresh page.
        if (m_group2 >= 0 && groupText(m_group1) == m_last1 && groupText(m_group2) != m_last2 &&
            level2.isOpen()) {
            groupEnd(level2);
            groupStart(level2);
        }
    }
    closeLevelPage(level2, LevelContent::Records);
    indexEnd(main);
}

void HtmlWriter::writeThreeLevelBody(Page& main)
{
    resetGroups();
    m_records.first();
    if (m_records.atEnd())
        return;
    // Main lists level-1 groups, each level-2 page lists that group's level-2 values, and level-3
    // pages hold the records.
    indexStart(main);
    Page& level2 = *m_level2;
    Page& level3 = *m_level3;
    int number = 1;
    for (;;) {
        const QString text1 = groupText(m_group1);
        const QString text2 = groupText(m_group2);
        if (text1 != m_last1) {
            nextLevelPage(main, level2, LevelContent::Index, m_project.Level2Letter, m_counter1, text1);
            m_last1 = text1;
            // Resetting the level-2 text forces a new level-3 page under each new level-1 group,
            // even when the level-2 value repeats; m_counter2 is not reset, so level-3 names stay
            // unique across the run.
            m_last2 = initialGroupText;
        }
        if (text2 != m_last2) {
            nextLevelPage(level2, level3, LevelContent::Records, m_project.Level3Letter, m_counter2, text2);
            m_last2 = text2;
        }
        if (level3.isOpen())
            writeRecord(level3, number);
        ++number;
        if (!moveOn())
            break;
    }
    // Pages close inside-out: the records page, then the level-2 index, then the main index.
    closeLevelPage(level3, LevelContent::Records);
    closeLevelPage(level2, LevelContent::Index);
    indexEnd(main);
}

} // namespace html
