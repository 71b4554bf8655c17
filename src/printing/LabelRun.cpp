/*
 * Prints labels through a PageEngine. Run checks the sheet and the paper, sets a page without
 * margins, and hands itself to engine.Execute as the ReportEvents whose BeforePrint, PrintPage and
 * AfterPrint it implements. Each page outlines every label position and then fills the positions
 * in row order: printLabel draws the header/footer lines, one or more record bodies and the logo,
 * and labelDone counts copies and advances the records. Several values carry over from label to
 * label and from page to page: the copy count, the bookmark of the label's first record (so a copy
 * reprints the same records) and the single-record bookmark that AfterPrint returns to.
 */
#include "LabelRun.h"

#include "MemoBuffer.h"
#include "pictures/StoredPicture.h"
#include "ReportFields.h"
#include "ReportRecords.h"

#include <cmath>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace printing {

namespace {

// A memo line stops this far from the label's right edge.
constexpr double memoRightGap = 0.1;

// The size scaled down, keeping its shape, until it fits into room; never scaled up.
QSizeF fitted(const QSizeF& size, const QSizeF& room)
{
    // A size that already fits both ways comes back unchanged, so a small picture is never
    // enlarged; otherwise a 4×2 size in 2×2 room becomes 2×1.
    if (size.width() <= room.width() && size.height() <= room.height())
        return size;
    return size.scaled(room, Qt::KeepAspectRatio);
}

} // namespace

QSizeF NaturalSizeInches(const QImage& image)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // At 96 dots per inch, a 192×96 image is 2×1 inches.
    const double perInch = screen ? screen->logicalDotsPerInch() : 96.0;
    return QSizeF(image.width() / perInch, image.height() / perInch);
}

LabelRun::LabelRun(const LabelRunSettings& settings, const ReportFields& fields, ReportRecords& records)
    : m_settings(settings), m_fields(fields), m_records(records)
{}

bool LabelRun::Run(PageEngine& engine)
{
    // Both checks come before setPage, so a bad sheet or paper throws before the engine is
    // touched.
    const QString problem = m_settings.sheet.problem();
    if (!problem.isEmpty())
        throw ReportError(problem.toStdString());
    if (m_settings.paper.width() <= 0 || m_settings.paper.height() <= 0)
        throw ReportError("The page has no size: give the custom page a width and a height.");
    // The margins are zero because LabelSheet positions labels from the paper's own edges.
    engine.setPage(m_settings.pageSize(), m_settings.landscape, QMarginsF(0, 0, 0, 0));
    return engine.Execute(*this);
}

void LabelRun::BeforePrint(PageEngine& engine)
{
    engine.setStatusFormat(QString::fromLatin1(StatusFormat));
    // A single-record run starts at the current record: it neither rewinds nor calls reportStart.
    if (m_settings.singleRecord) {
        m_singleRecord = m_records.bookmark();
    } else {
        // reportStart may be empty. It runs before first(), so the rewind already sees the wider
        // record set.
        if (reportStart)
            reportStart();
        m_records.first();
    }
    // The logo is reset so that nothing from an earlier run can be drawn in this one.
    m_logo = Picture();
    // A path that is missing or is not a regular file gives no logo and no error. A file that
    // exists but cannot be opened or decoded ends in the throw below.
    if (!m_settings.logoFile.isEmpty() && QFileInfo(m_settings.logoFile).isFile()) {
        QFile file(m_settings.logoFile);
        if (file.open(QIODevice::ReadOnly))
            m_logo.stored = file.readAll();
        m_logo.image = pictures::StoredPicture::decode(m_logo.stored);
        if (m_logo.image.isNull()) {
            // Not a bitmap, but perhaps another picture: a page file then keeps it as a bitmap.
            m_logo.image = QImage::fromData(m_logo.stored);
            m_logo.stored.clear();
        }
        if (m_logo.image.isNull())
            throw ReportError(QStringLiteral("Bitmap image is not valid: the logo file %1 holds no picture.")
                                  .arg(m_settings.logoFile)
                                  .toStdString());
    }
    // labelDone depends on these starting fresh for each run.
    m_copies = 0;
    m_labelPrinted = false;
}

bool LabelRun::PrintPage(PageEngine& engine)
{
    const LabelSheet& sheet = m_settings.sheet;
    // Every position is outlined, including those skipped before startLabel and those left empty
    // after the last record.
    for (int row = 1; row <= sheet.down; ++row) {
        for (int column = 1; column <= sheet.across; ++column)
            engine.Outline(sheet.labelRect(row, column), sheet.shape);
    }
    for (int row = 1; row <= sheet.down; ++row) {
        for (int column = 1; column <= sheet.across; ++column) {
            // Positions run from 1 to across*down in row order; with across 3, row 2 column 1 is
            // position 4.
            printLabel(engine, sheet.labelRect(row, column), (row - 1) * sheet.across + column);
            // A false return stops the run in the middle of the page, and the positions after it
            // stay empty.
            if (!labelDone() || engine.Aborted())
                return false;
        }
        engine.Idle();
    }
    // This is reached only when labelDone, at the last position, reported that more labels follow.
    return true;
}

void LabelRun::AfterPrint(PageEngine&)
{
    m_logo = Picture();
    if (m_settings.singleRecord)
        m_records.goTo(m_singleRecord);
}

void LabelRun::printLabel(PageEngine& engine, const QRectF& label, int position)
{
    m_labelPrinted = false;
    // Only page 1 skips early positions. With startLabel 5, positions 1 to 4 stay blank, and
    // m_labelPrinted stays false, so labelDone neither counts a copy nor moves the records.
    if (engine.CurrentPage() == 1 && position < m_settings.startLabel)
        return;
    m_labelPrinted = true;
    // A copy prints the records of the label it repeats.
    if (m_copies > 0)
        m_records.goTo(m_labelFirst);
    else
        m_labelFirst = m_records.bookmark();
    printHeaderFooter(engine, label);
    // The body is skipped when its start lies outside the label; the header/footer and the logo
    // still print.
    if (m_settings.bodyLeft < label.width() && m_settings.bodyTop < label.height()) {
        double y = m_settings.bodyTop;
        // n counts down so that next() is called between records and not after the last one;
        // labelDone makes the final advance. With 3 per label, records r, r+1 and r+2 print and
        // the cursor stays on r+2. The loop also stops early at the end of the records.
        for (int n = m_settings.recordsPerLabel; n >= 1 && !m_records.atEnd(); --n) {
            printBody(engine, label, y);
            if (n >= 2) {
                m_records.next();
                // Consecutive records on a label are separated by half a line, on top of the lines
                // printBody has already added to y.
                y += engine.LineHeight() / 2;
            }
        }
    }
    printLogo(engine, label);
}

bool LabelRun::labelDone()
{
    // With copies 2, the first visit raises m_copies to 1 and returns true without calling next(),
    // so the next position repeats the label. The second visit raises it to 2, and the records
    // then advance.
    if (m_labelPrinted) {
        ++m_copies;
        if (m_copies < m_settings.copies)
            return true;
        // A single-record run stops after its copies without advancing, so AfterPrint can go back
        // to the bookmark.
        if (m_settings.singleRecord)
            return false;
        m_records.next();
    }
    // The count restarts after the last copy. A position skipped before startLabel leaves the
    // count untouched and returns true while records remain.
    if (m_copies >= m_settings.copies)
        m_copies = 0;
    return !m_records.atEnd();
}

bool LabelRun::printLine(PageEngine& engine, const QRectF& label, double x, double y, const QString& text)
{
    // y is measured from the label's top, and FitText cuts the text to the width left after x.
    if (y >= label.height())
        return false;
    engine.setYPos(label.top() + y);
    engine.setXPos(label.left() + x);
    engine.Print(engine.FitText(text, label.width() - x));
    return true;
}

void LabelRun::printHeaderFooter(PageEngine& engine, const QRectF& label)
{
    if (m_settings.headerFooterLines.isEmpty())
        return;
    engine.setFont(m_settings.headerFooterFont);
    double y = m_settings.headerFooterTop;
    for (const QString& line : m_settings.headerFooterLines) {
        if (!printLine(engine, label, m_settings.headerFooterLeft, y, line))
            break;
        // Lines that would start at or below the bottom are dropped: printLine returns false, and
        // the loop stops there.
        y += engine.LineHeight();
    }
}

void LabelRun::printBody(PageEngine& engine, const QRectF& label, double& y)
{
    engine.setFont(m_settings.bodyFont);
    const dbase::Table& table = m_records.table();
    const QList<TLabelRec::Line>& lines = m_settings.lines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // An in-line line prints with its host; a first line has none and prints as one.
        if (lines.at(i).InLine && i > 0)
            continue;
        const ReportField* field = m_fields.field(lines.at(i).FieldIndex);
        if (!field)
            continue;
        if (field->kind == FieldKind::Memo) {
            const double x1 = label.left() + m_settings.bodyLeft;
            const double x2 = label.right() - memoRightGap;
            // Only the lines that start above the label's bottom.
            const double room = label.height() - y;
            // This counts the lines that start above the bottom. With room 1.0 and a line height
            // of 0.3, ceil(3.33) gives 4. The 1e-6 stops floating-point error from turning an
            // exact 3.0 into 4.
            const int lineCount = static_cast<int>(std::ceil(room / engine.LineHeight() - 1e-6));
            if (x2 <= x1 || lineCount <= 0)
                continue;
            MemoBuffer memo;
            memo.setText(ReportFields::memoText(table, *field));
            engine.setYPos(label.top() + y);
            engine.PrintMemo(memo, x1, x2, lineCount);
            // PrintMemo moves the engine's YPos, and y takes it back relative to the label's top.
            y = engine.YPos() - label.top();
        } else if (field->kind == FieldKind::Picture) {
            printPicture(engine, label, *field, y);
        } else {
            QString text = m_fields.valueText(table, *field);
            // The fields of the in-line lines that follow are added, each after a space. A line
            // whose field is missing is passed over, but the run of in-line lines continues past
            // it.
            for (qsizetype j = i + 1; j < lines.size() && lines.at(j).InLine; ++j) {
                if (const ReportField* inLine = m_fields.field(lines.at(j).FieldIndex))
                    text += QLatin1Char(' ') + m_fields.plainText(table, *inLine);
            }
            // A line at or below the bottom prints nothing and leaves y where it was.
            if (printLine(engine, label, m_settings.bodyLeft, y, text))
                y += engine.LineHeight();
        }
    }
}

void LabelRun::printPicture(PageEngine& engine, const QRectF& label, const ReportField& field, double& y)
{
    // Half a line, in whole inches: nothing for any line below two inches.
    const double halfLine = std::round(engine.LineHeight() / 2);
    y += halfLine;
    const Picture picture = ReportFields::picture(m_records.table(), field);
    // With no image, or a start past the bottom, nothing is drawn, but y still moves by half a
    // line and then one full line.
    if (!picture.image.isNull() && y < label.height()) {
        // At its natural size, smaller when that would reach past the label.
        const QSizeF room(label.width() - m_settings.bodyLeft, label.height() - y);
        const QSizeF size = fitted(NaturalSizeInches(picture.image), room);
        engine.StretchDraw(QRectF(QPointF(label.left() + m_settings.bodyLeft, label.top() + y), size),
                           picture);
        // Below the picture, y gets another half line here and a full line after it.
        y += size.height() + halfLine;
    }
    y += engine.LineHeight();
}

void LabelRun::printLogo(PageEngine& engine, const QRectF& label)
{
    // A logo whose offset lies outside the label is not drawn; inside, it is fitted to the room
    // left to the label's right and bottom.
    if (m_logo.image.isNull() || m_settings.logoLeft >= label.width() || m_settings.logoTop >= label.height())
        return;
    const QSizeF room(label.width() - m_settings.logoLeft, label.height() - m_settings.logoTop);
    const QSizeF size = fitted(NaturalSizeInches(m_logo.image), room);
    engine.StretchDraw(
        QRectF(QPointF(label.left() + m_settings.logoLeft, label.top() + m_settings.logoTop), size), m_logo);
}

} // namespace printing
