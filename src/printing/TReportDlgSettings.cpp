// The "Print Report" dialog's settings: showing and taking the definition, the unit and page-size
// rules, templates, and starting a run.
#include "controls/MessageBoxes.h"
#include "ReportDestination.h"
#include "ReportFields.h"
#include "ReportRecords.h"
#include "ReportRun.h"
#include "ReportUnits.h"
#include "RunSettings.h"
#include "settings/StreamError.h"
#include "TRepLoadDlg.h"
#include "TReportDlg.h"
#include "TReportList.h"

#include <cmath>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabWidget>

namespace printing {

namespace {

void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

QString styleText(const QFont& font)
{
    QString text;
    if (font.bold())
        text += QStringLiteral("Bold ");
    if (font.italic())
        text += QStringLiteral("Italic ");
    if (font.underline())
        text += QStringLiteral("Underline ");
    if (font.strikeOut())
        text += QStringLiteral("Strikeout");
    return text.isEmpty() ? QStringLiteral("Regular") : text;
}

// A small drawing of a sheet of the given shape, with lines of text on it.
QPixmap sheetPicture(QSizeF shape)
{
    const double scale = 40 / std::max(shape.width(), shape.height());
    QPixmap pixmap(44, 44);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QRectF sheet((44 - shape.width() * scale) / 2, (44 - shape.height() * scale) / 2,
                       shape.width() * scale, shape.height() * scale);
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet);
    painter.setPen(Qt::gray);
    for (double y = sheet.top() + 4; y < sheet.bottom() - 3; y += 4)
        painter.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
    return pixmap;
}

} // namespace

// --- Showing and taking the definition ----------------------------------------------------------------

void TReportDlg::showDefinition()
{
    m_guard = true;
    check(FieldNamesGroup, m_current.FieldNamesOption);
    check(LayoutGroup, m_current.LayoutOption);
    check(GridGroup, m_current.GridOption);
    check(TotalsGroup, m_current.TotalsOption);
    check(OrientationGroup, m_current.OrientationOption);
    orientationChosen(m_current.OrientationOption);
    LeftEdit->setText(NormaliseNumberText(m_current.MarginLeft));
    RightEdit->setText(NormaliseNumberText(m_current.MarginRight));
    TopEdit->setText(NormaliseNumberText(m_current.MarginTop));
    BottomEdit->setText(NormaliseNumberText(m_current.MarginBottom));
    PageWidthEdit->setText(NormaliseNumberText(m_current.PageWidth));
    PageHeightEdit->setText(NormaliseNumberText(m_current.PageHeight));
    m_lastSize = QSizeF(ParseNumberText(PageWidthEdit->text()), ParseNumberText(PageHeightEdit->text()));
    m_font = QFont(m_current.FontName);
    m_font.setPointSize(std::max(1, m_current.FontSize));
    m_font.setBold(m_current.FontStyle & TReportRec::Bold);
    m_font.setItalic(m_current.FontStyle & TReportRec::Italic);
    m_font.setUnderline(m_current.FontStyle & TReportRec::Underline);
    m_font.setStrikeOut(m_current.FontStyle & TReportRec::StrikeOut);
    m_fontColor = m_current.FontColor;
    showFont();
    check(PageNumbersGroup, m_current.PageNumberOption);
    TitleEdit->setText(m_current.Title);
    check(TitleOptionGroup, m_current.TitleOption);
    check(UnitsGroup, m_current.UnitsOption);
    IncludedFields->clear();
    for (const ReportEntry& entry : m_current.Entries) {
        if (entry.FieldIndex >= 0 && entry.FieldIndex < m_fields.captions().size())
            IncludedFields->addItem(makeLine(entry.FieldIndex, entry.InLine, entry.Width));
    }
    check(PageSizeGroup, m_current.PageSizeOption);
    pageSizeChosen(m_current.PageSizeOption);
    // The layout decides what is offered; the grid choice stays as stored.
    const bool rows = m_current.LayoutOption == 1;
    GridBox->setEnabled(!rows);
    m_guard = false;
}

void TReportDlg::showFont()
{
    FontNameEdit->setText(m_font.family());
    FontStyleEdit->setText(styleText(m_font));
    FontSizeEdit->setText(QString::number(m_font.pointSize()));
}

void TReportDlg::takeSettings()
{
    m_current.FieldNamesOption = FieldNamesGroup->checkedId();
    m_current.LayoutOption = LayoutGroup->checkedId();
    m_current.GridOption = GridGroup->checkedId();
    m_current.TotalsOption = TotalsGroup->checkedId();
    m_current.OrientationOption = OrientationGroup->checkedId();
    m_current.MarginLeft = LeftEdit->text();
    m_current.MarginRight = RightEdit->text();
    m_current.MarginTop = TopEdit->text();
    m_current.MarginBottom = BottomEdit->text();
    m_current.PageWidth = PageWidthEdit->text();
    m_current.PageHeight = PageHeightEdit->text();
    m_current.PageSizeOption = PageSizeGroup->checkedId();
    m_current.FontName = m_font.family();
    m_current.FontStyle = static_cast<quint8>(
        (m_font.bold() ? TReportRec::Bold : 0) | (m_font.italic() ? TReportRec::Italic : 0) |
        (m_font.underline() ? TReportRec::Underline : 0) | (m_font.strikeOut() ? TReportRec::StrikeOut : 0));
    m_current.FontSize = m_font.pointSize();
    m_current.FontColor = m_fontColor;
    m_current.PageNumberOption = PageNumbersGroup->checkedId();
    m_current.Title = TitleEdit->text();
    m_current.TitleOption = TitleOptionGroup->checkedId();
    m_current.UnitsOption = static_cast<quint8>(UnitsGroup->checkedId());
    m_current.ClearEntries();
    for (int i = 0; i < IncludedFields->count(); ++i) {
        const QListWidgetItem* line = IncludedFields->item(i);
        const ReportField* field = fieldOfLine(line);
        if (!field)
            continue;
        m_current.AddEntry(field->fieldIndex, line->data(Qt::UserRole).toInt());
        m_current.SetInLine(m_current.EntryCount() - 1, isInLine(line));
    }
}

// --- Choices ------------------------------------------------------------------------------------------

void TReportDlg::layoutChosen(int layout)
{
    const bool rows = layout == 1;
    check(GridGroup, rows ? 1 : 0);
    GridBox->setEnabled(!rows);
    showWidth();
}

void TReportDlg::pageSizeChosen(int option)
{
    const bool custom = option == TReportRec::Custom;
    if (!custom)
        m_lastSize = ShownPageSize(option, UnitsGroup->checkedId() == 1);
    PageWidthEdit->setText(GeneralNumberText(m_lastSize.width()));
    PageHeightEdit->setText(GeneralNumberText(m_lastSize.height()));
    for (QLineEdit* edit : {PageWidthEdit, PageHeightEdit}) {
        edit->setReadOnly(!custom);
        edit->setBackgroundRole(custom ? QPalette::Base : QPalette::Button);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, palette().color(custom ? QPalette::Base : QPalette::Button));
        edit->setPalette(colours);
    }
    static const char* const sheets[] = {"letter", "legal", "letter", "envelope", ""};
    const QString sheet = QString::fromLatin1(sheets[std::clamp(option, 0, 4)]);
    SheetPicture->setProperty("sheet", sheet);
    if (sheet.isEmpty())
        SheetPicture->clear();
    else
        SheetPicture->setPixmap(sheetPicture(sheet == QLatin1String("legal")      ? QSizeF(8.5, 14)
                                             : sheet == QLatin1String("envelope") ? QSizeF(9.5, 4.125)
                                                                                  : QSizeF(8.5, 11)));
}

void TReportDlg::orientationChosen(int orientation)
{
    const bool landscape = orientation == 1;
    OrientationPicture->setProperty("sheet",
                                    landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    OrientationPicture->setPixmap(sheetPicture(landscape ? QSizeF(11, 8.5) : QSizeF(8.5, 11)));
}

void TReportDlg::unitsChosen(int units)
{
    if (m_guard)
        return;
    const bool toCentimetres = units == 1;
    const double factor = toCentimetres ? CentimetresPerInch : 1 / CentimetresPerInch;
    const auto convert = [factor](QLineEdit* edit) {
        edit->setText(GeneralNumberText(ParseNumberText(edit->text()) * factor));
    };
    for (int i = 0; i < IncludedFields->count(); ++i) {
        QListWidgetItem* line = IncludedFields->item(i);
        line->setData(Qt::UserRole, static_cast<int>(std::lround(line->data(Qt::UserRole).toInt() * factor)));
    }
    for (QLineEdit* edit : {LeftEdit, RightEdit, TopEdit, BottomEdit})
        convert(edit);
    const int size = PageSizeGroup->checkedId();
    if (size == TReportRec::A4 ||
        (!toCentimetres && (size == TReportRec::Letter || size == TReportRec::Legal))) {
        // Sizes a unit gives exactly are set, not converted.
        m_lastSize = ShownPageSize(size, toCentimetres);
        PageWidthEdit->setText(GeneralNumberText(m_lastSize.width()));
        PageHeightEdit->setText(GeneralNumberText(m_lastSize.height()));
    } else {
        convert(PageWidthEdit);
        convert(PageHeightEdit);
        m_lastSize *= factor;
    }
    showWidth();
}

void TReportDlg::changeFont()
{
    QFontDialog dialog(m_font, this);
    // A face whose name rep.dat cannot hold is refused, and the report keeps its font.
    if (dialog.exec() == QDialog::Accepted && messages::isStorableText(this, dialog.selectedFont().family()))
        m_font = dialog.selectedFont();
    showFont();
}

// --- Templates ----------------------------------------------------------------------------------------

void TReportDlg::saveAsTemplate()
{
    TReportList list;
    list.Load(m_settingsFolder);
    for (;;) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("Save Report Template"),
                                  QStringLiteral("Enter Report Name:"), QLineEdit::Normal, QString(), &ok);
        if (!ok)
            return;
        if (!messages::isStorableText(this, name))
            continue;
        if (list.NameFree(name)) {
            takeSettings();
            auto record = std::make_unique<TReportRec>();
            record->CopyFrom(m_current);
            record->Name = name;
            list.Append(std::move(record));
            break;
        }
        messages::information(this, QString::fromLatin1(NameInUseMessage));
    }
    try {
        list.Save(m_settingsFolder);
    } catch (const settings::StreamError& error) {
        messages::error(this, error.message());
    }
}

void TReportDlg::loadTemplate()
{
    TRepLoadDlg dialog(m_current, m_settingsFolder, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    showDefinition();
    Pages->setCurrentIndex(0);
    AllFields->setCurrentRow(AllFields->count() > 0 ? 0 : -1);
    selectIncluded(IncludedFields->count() > 0 ? 0 : -1);
}

// --- Running ------------------------------------------------------------------------------------------

bool TReportDlg::print()
{
    return runReport(Destination::Printer);
}

bool TReportDlg::preview()
{
    return runReport(Destination::Preview);
}

bool TReportDlg::printToPdf(const QString& path)
{
    return runReport(Destination::Pdf, path);
}

void TReportDlg::choosePdf()
{
    const QString path = ChoosePdfFile(this);
    if (!path.isEmpty())
        printToPdf(path);
}

bool TReportDlg::runReport(Destination destination, const QString& pdfPath)
{
    takeSettings();
    const QString problem = PageCheckMessage(m_current);
    if (!problem.isEmpty()) {
        messages::warning(this, problem);
        return false;
    }
    const RunSettings settings = RunSettingsOf(m_current, m_singleRecord);
    ReportRecords records(m_table);
    std::unique_ptr<ReportRun> run = ReportRun::create(settings, m_fields, records);
    run->reportStart = reportStart;
    run->reportEnd = reportEnd;
    ReportJob job;
    job.run = [&run](PageEngine& engine, bool) { return run->Run(engine); };
    job.pdfPath = pdfPath;
    job.pdfTitle = settings.title;
    job.centimetres = settings.centimetres;
    return RunReport(job, destination, this);
}

} // namespace printing
