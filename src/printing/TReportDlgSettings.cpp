// The "Print Report" dialog's settings: showing and taking the definition, the unit and page-size
// rules, templates, and starting a run.
#include "controls/MessageBoxes.h"
#include "DialogParts.h"
#include "FieldLists.h"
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
#include <QButtonGroup>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

namespace printing {

// --- Showing and taking the definition ----------------------------------------------------------------

void TReportDlg::showDefinition()
{
    m_guard = true;
    Check(FieldNamesGroup, m_current.FieldNamesOption);
    Check(LayoutGroup, m_current.LayoutOption);
    Check(GridGroup, m_current.GridOption);
    Check(TotalsGroup, m_current.TotalsOption);
    Check(OrientationGroup, m_current.OrientationOption);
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
    Check(PageNumbersGroup, m_current.PageNumberOption);
    TitleEdit->setText(m_current.Title);
    Check(TitleOptionGroup, m_current.TitleOption);
    Check(UnitsGroup, m_current.UnitsOption);
    Lists->clearLines();
    for (const ReportEntry& entry : m_current.Entries)
        Lists->addLine(entry.FieldIndex, entry.InLine, entry.Width);
    Check(PageSizeGroup, m_current.PageSizeOption);
    pageSizeChosen(m_current.PageSizeOption);
    // The layout decides what is offered; the grid choice stays as stored.
    const bool rows = m_current.LayoutOption == 1;
    GridBox->setEnabled(!rows);
    m_guard = false;
}

void TReportDlg::showFont()
{
    FontNameEdit->setText(m_font.family());
    FontStyleEdit->setText(FontStyleText(m_font));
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
        const ReportField* field = Lists->fieldOfLine(line);
        if (!field)
            continue;
        m_current.AddEntry(field->fieldIndex, line->data(Qt::UserRole).toInt());
        m_current.SetInLine(m_current.EntryCount() - 1, FieldLists::isInLine(line));
    }
}

// --- Choices ------------------------------------------------------------------------------------------

void TReportDlg::layoutChosen(int layout)
{
    const bool rows = layout == 1;
    Check(GridGroup, rows ? 1 : 0);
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
    for (QLineEdit* edit : {PageWidthEdit, PageHeightEdit})
        SetEditable(edit, custom);
    static const char* const sheets[] = {"letter", "legal", "letter", "envelope", ""};
    const QString sheet = QString::fromLatin1(sheets[std::clamp(option, 0, 4)]);
    SheetPicture->setProperty("sheet", sheet);
    if (sheet.isEmpty())
        SheetPicture->clear();
    else
        SheetPicture->setPixmap(SheetDrawing(sheet == QLatin1String("legal")      ? QSizeF(8.5, 14)
                                             : sheet == QLatin1String("envelope") ? QSizeF(9.5, 4.125)
                                                                                  : QSizeF(8.5, 11)));
}

void TReportDlg::orientationChosen(int orientation)
{
    const bool landscape = orientation == 1;
    OrientationPicture->setProperty("sheet",
                                    landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    OrientationPicture->setPixmap(SheetDrawing(landscape ? QSizeF(11, 8.5) : QSizeF(8.5, 11)));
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
    const QString name = AskTemplateName(this, [&list](const QString& name) { return list.NameFree(name); });
    if (name.isEmpty())
        return;
    takeSettings();
    auto record = std::make_unique<TReportRec>();
    record->CopyFrom(m_current);
    record->Name = name;
    list.Append(std::move(record));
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
    Lists->selectFirstLines();
    showWidth();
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
