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
    // m_guard keeps showWidth and unitsChosen from acting on half-filled controls while the stored
    // values are copied in.
    m_guard = true;
    Check(FieldNamesGroup, m_current.FieldNamesOption);
    Check(LayoutGroup, m_current.LayoutOption);
    Check(GridGroup, m_current.GridOption);
    Check(TotalsGroup, m_current.TotalsOption);
    Check(OrientationGroup, m_current.OrientationOption);
    // Orientation is shown directly here, rather than left to the OrientationGroup click
    // connection.
    showOrientation(m_current.OrientationOption);
    LeftEdit->setText(NormaliseNumberText(m_current.MarginLeft));
    RightEdit->setText(NormaliseNumberText(m_current.MarginRight));
    TopEdit->setText(NormaliseNumberText(m_current.MarginTop));
    BottomEdit->setText(NormaliseNumberText(m_current.MarginBottom));
    PageWidthEdit->setText(NormaliseNumberText(m_current.PageWidth));
    PageHeightEdit->setText(NormaliseNumberText(m_current.PageHeight));
    // m_lastSize is taken from the edits' normalised text, not from the raw stored strings.
    m_lastSize = QSizeF(ParseNumberText(PageWidthEdit->text()), ParseNumberText(PageHeightEdit->text()));
    m_font = FontOfStyle(m_current.FontName, m_current.FontSize, m_current.FontStyle);
    m_fontColor = m_current.FontColor;
    showFont();
    Check(PageNumbersGroup, m_current.PageNumberOption);
    TitleEdit->setText(m_current.Title);
    Check(TitleOptionGroup, m_current.TitleOption);
    Check(UnitsGroup, m_current.UnitsOption);
    // Lines are rebuilt from Entries in stored order, each with its stored width and in-line flag.
    Lists->clearLines();
    for (const ReportEntry& entry : m_current.Entries)
        Lists->addLine(entry.FieldIndex, entry.InLine, entry.Width);
    // The page size is applied after the units and the entries; pageSizeChosen passes the option
    // with its sheet name.
    Check(PageSizeGroup, m_current.PageSizeOption);
    pageSizeChosen(m_current.PageSizeOption);
    // The layout decides what is offered; the grid choice stays as stored.
    const bool rows = m_current.LayoutOption == 1;
    GridBox->setEnabled(!rows);
    m_guard = false;
}

void TReportDlg::showFont()
{
    // Shows m_font rather than the record, so a font just chosen also appears.
    FontNameEdit->setText(m_font.family());
    FontStyleEdit->setText(FontStyleText(m_font));
    FontSizeEdit->setText(QString::number(m_font.pointSize()));
}

void TReportDlg::takeSettings()
{
    // The reverse of showDefinition: every control writes back into m_current, and the entries are
    // rebuilt from the included list from top to bottom.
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
    m_current.FontStyle = StyleOfFont(m_font);
    m_current.FontSize = m_font.pointSize();
    m_current.FontColor = m_fontColor;
    m_current.PageNumberOption = PageNumbersGroup->checkedId();
    m_current.Title = TitleEdit->text();
    m_current.TitleOption = TitleOptionGroup->checkedId();
    // UnitsOption is a byte in the record, hence the cast.
    m_current.UnitsOption = static_cast<quint8>(UnitsGroup->checkedId());
    m_current.ClearEntries();
    for (int i = 0; i < IncludedFields->count(); ++i) {
        const QListWidgetItem* line = IncludedFields->item(i);
        const ReportField* field = Lists->fieldOfLine(line);
        // A line with no matching field is dropped rather than written.
        if (!field)
            continue;
        m_current.AddEntry(field->fieldIndex, line->data(Qt::UserRole).toInt());
        // AddEntry always adds an entry that is not in-line, so the flag is set afterwards on the
        // entry just added.
        m_current.SetInLine(m_current.EntryCount() - 1, FieldLists::isInLine(line));
    }
}

// --- Choices ------------------------------------------------------------------------------------------

void TReportDlg::layoutChosen(int layout)
{
    const bool rows = layout == 1;
    // Picking a layout resets the grid choice, unlike showDefinition, which keeps the stored grid
    // option.
    Check(GridGroup, rows ? 1 : 0);
    GridBox->setEnabled(!rows);
    // In row layout this hides the width editor.
    showWidth();
}

void TReportDlg::pageSizeChosen(int option)
{
    // The assert ties the record's paper constants to the page-size box's, so an option passes
    // between the two unchanged.
    static_assert(int{TReportRec::Letter} == Letter && int{TReportRec::Legal} == Legal &&
                  int{TReportRec::A4} == A4);
    // Indexed by page-size option. The clamp keeps any value outside 0 to 4, such as -1 when no
    // button is checked, inside the table.
    static const char* const sheets[] = {"letter", "legal", "letter", "envelope", ""};
    showPageSize(option, option == TReportRec::Custom, QString::fromLatin1(sheets[std::clamp(option, 0, 4)]));
}

QSizeF TReportDlg::shownPageSize(int option, bool inCentimetres) const
{
    return ShownPageSize(option, inCentimetres);
}

void TReportDlg::unitsChosen(int units)
{
    // Inside showDefinition the values already use the stored units, so nothing is converted.
    if (m_guard)
        return;
    const bool toCentimetres = units == 1;
    // For example, a width of 1 inch, stored as 100, becomes lround(100 × 2.54) = 254 when
    // switching to centimetres; switching back divides.
    const double factor = toCentimetres ? CentimetresPerInch : 1 / CentimetresPerInch;
    for (int i = 0; i < IncludedFields->count(); ++i) {
        QListWidgetItem* line = IncludedFields->item(i);
        line->setData(Qt::UserRole, static_cast<int>(std::lround(line->data(Qt::UserRole).toInt() * factor)));
    }
    // Margins are converted as text: parsed, scaled, then rewritten in general number format.
    for (QLineEdit* edit : {LeftEdit, RightEdit, TopEdit, BottomEdit})
        edit->setText(GeneralNumberText(ParseNumberText(edit->text()) * factor));
    convertPageSize(toCentimetres, factor);
    showWidth();
}

void TReportDlg::changeFont()
{
    // chooseFont works on m_font; showFont then refreshes the three read-only fields.
    chooseFont(m_font);
    showFont();
}

// --- Templates ----------------------------------------------------------------------------------------

void TReportDlg::saveAsTemplate()
{
    // Saves m_current as it stands; takeSettings is the step that copies the controls into it.
    saveTemplate<TReportList>(m_current);
}

bool TReportDlg::chooseTemplate()
{
    // The load dialog gets m_current by reference; acceptance tells the caller that a template was
    // chosen.
    TRepLoadDlg dialog(m_current, m_settingsFolder, this);
    return dialog.exec() == QDialog::Accepted;
}

void TReportDlg::definitionShown()
{
    showWidth();
}

// --- Running ------------------------------------------------------------------------------------------

bool TReportDlg::run(Destination destination, const QString& pdfPath)
{
    // Settings are taken first so that the page check and the run both see what the controls show.
    takeSettings();
    const QString problem = PageCheckMessage(m_current);
    if (!problem.isEmpty()) {
        // A page problem stops the run before any records are read.
        messages::warning(this, problem);
        return false;
    }
    const RunSettings settings = RunSettingsOf(m_current, m_singleRecord);
    ReportRecords records(m_table);
    std::unique_ptr<ReportRun> run = ReportRun::create(settings, m_fields, records);
    run->reportStart = reportStart;
    run->reportEnd = reportEnd;
    ReportJob job;
    // job.run captures run by reference, so the job is usable only while this method is running.
    // The engine's second argument is ignored.
    job.run = [&run](PageEngine& engine, bool) { return run->Run(engine); };
    job.pdfPath = pdfPath;
    job.pdfTitle = settings.title;
    job.centimetres = settings.centimetres;
    return RunReport(job, destination, this);
}

} // namespace printing
