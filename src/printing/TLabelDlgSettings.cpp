// The "Print Labels" dialog's settings: showing and taking the definition, the stock state, the unit,
// orientation and page-size rules, fonts, the logo, templates, and starting a run.
#include "controls/MessageBoxes.h"
#include "FieldLists.h"
#include "LabelRun.h"
#include "LabelSettings.h"
#include "LabelStocks.h"
#include "ReportDestination.h"
#include "ReportFields.h"
#include "ReportRecords.h"
#include "ReportUnits.h"
#include "settings/StreamError.h"
#include "TLabelDlg.h"
#include "TLabelList.h"
#include "TLabelLoadDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace printing {

namespace {

// Exchanges the texts of two edits; orientationChosen uses it to turn the sheet's paired
// measurements and counts.
void swapTexts(QLineEdit* a, QLineEdit* b)
{
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
}

} // namespace

// --- Showing and taking the definition ----------------------------------------------------------------

void TLabelDlg::showDefinition()
{
    // While m_guard is set, unitsChosen returns at once, so checking the stored unit below
    // converts none of the numbers just loaded; it is cleared only at the end.
    m_guard = true;
    Check(OrientationGroup, m_current.OrientationOption);
    showOrientation(m_current.OrientationOption);
    // A stored type outside 0..2 is pulled into range, so a stored 5 shows as CustomLabels.
    m_labelType =
        std::clamp<int>(m_current.LabelTypeOption, TLabelRec::NorthAmerica, TLabelRec::CustomLabels);
    // When the type's stock file cannot be read, fillStockList has already shown the message, and
    // the definition is shown as custom so its typed sheet stays editable.
    if (m_labelType != TLabelRec::CustomLabels && !fillStockList(m_labelType))
        m_labelType = TLabelRec::CustomLabels;
    Check(LabelTypeGroup, m_labelType);
    Check(ShapeGroup, m_current.ShapeOption);
    m_stockName = m_current.StockName;
    // findText gives -1 for a name the list lacks, and for a custom type whose list is empty, so
    // no stock is selected then.
    StockList->setCurrentIndex(StockList->findText(m_stockName));
    LabelWidthEdit->setText(NormaliseNumberText(m_current.LabelWidth));
    LabelHeightEdit->setText(NormaliseNumberText(m_current.LabelHeight));
    PitchHorizontalEdit->setText(NormaliseNumberText(m_current.SpacingWidth));
    PitchVerticalEdit->setText(NormaliseNumberText(m_current.SpacingHeight));
    SheetLeftEdit->setText(NormaliseNumberText(m_current.SpacingLeft));
    SheetTopEdit->setText(NormaliseNumberText(m_current.SpacingTop));
    AcrossEdit->setText(m_current.Across);
    DownEdit->setText(m_current.Down);
    // StartLabel is stored as text; it is parsed and kept within 1 and the spin box's maximum, so
    // "0" shows as 1.
    StartLabelSpin->setValue(
        std::clamp(ParseWholeNumberText(m_current.StartLabel), 1, StartLabelSpin->maximum()));
    BodyLeftEdit->setText(NormaliseNumberText(m_current.BodyLeft));
    BodyTopEdit->setText(NormaliseNumberText(m_current.BodyTop));
    m_bodyFont = FontOfStyle(m_current.BodyFontName, m_current.BodyFontSize, m_current.BodyFontStyle);
    m_headerFooterFont = FontOfStyle(m_current.HeaderFooterFontName, m_current.HeaderFooterFontSize,
                                     m_current.HeaderFooterFontStyle);
    m_bodyColor = m_current.BodyFontColor;
    m_headerFooterColor = m_current.HeaderFooterFontColor;
    showFonts();
    // The lines are joined with newlines here and split on them again in takeSettings.
    HeaderFooterText->setPlainText(m_current.HeaderFooterLines.join(QLatin1Char('\n')));
    HeaderFooterLeftEdit->setText(NormaliseNumberText(m_current.HeaderFooterLeft));
    HeaderFooterTopEdit->setText(NormaliseNumberText(m_current.HeaderFooterTop));
    LogoFileEdit->setText(m_current.LogoFile);
    LogoLeftEdit->setText(NormaliseNumberText(m_current.LogoLeft));
    LogoTopEdit->setText(NormaliseNumberText(m_current.LogoTop));
    Lists->clearLines();
    for (const TLabelRec::Line& line : m_current.Lines())
        Lists->addLine(line.FieldIndex, line.InLine);
    Check(UnitsGroup, m_current.UnitsOption);
    PageWidthEdit->setText(NormaliseNumberText(m_current.PageWidth));
    PageHeightEdit->setText(NormaliseNumberText(m_current.PageHeight));
    // Taken from the edits just filled, before pageSizeChosen applies the stored option.
    m_lastSize = QSizeF(ParseNumberText(PageWidthEdit->text()), ParseNumberText(PageHeightEdit->text()));
    Check(PageSizeGroup, m_current.PageSizeOption);
    // Checking the button alone does not apply the option; pageSizeChosen passes the sheet name
    // and whether it is Custom to showPageSize.
    pageSizeChosen(m_current.PageSizeOption);
    RecordsPerLabelSpin->setValue(m_current.RecordsPerLabel);
    m_guard = false;
}

void TLabelDlg::showFonts()
{
    BodyFontNameEdit->setText(m_bodyFont.family());
    BodyFontStyleEdit->setText(FontStyleText(m_bodyFont));
    BodyFontSizeEdit->setText(QString::number(m_bodyFont.pointSize()));
    HeaderFooterFontNameEdit->setText(m_headerFooterFont.family());
    HeaderFooterFontStyleEdit->setText(FontStyleText(m_headerFooterFont));
    HeaderFooterFontSizeEdit->setText(QString::number(m_headerFooterFont.pointSize()));
}

// The reverse of showDefinition: every control and the dialog's font, colour and stock members are
// copied into m_current.
void TLabelDlg::takeSettings()
{
    m_current.OrientationOption = OrientationGroup->checkedId();
    m_current.LabelTypeOption = LabelTypeGroup->checkedId();
    m_current.ShapeOption = ShapeGroup->checkedId();
    // The stock comes from m_stockName, not from the combo box text, so a definition switched to
    // custom still keeps the name it had.
    m_current.StockName = m_stockName;
    m_current.LabelWidth = LabelWidthEdit->text();
    m_current.LabelHeight = LabelHeightEdit->text();
    m_current.SpacingWidth = PitchHorizontalEdit->text();
    m_current.SpacingHeight = PitchVerticalEdit->text();
    m_current.SpacingLeft = SheetLeftEdit->text();
    m_current.SpacingTop = SheetTopEdit->text();
    m_current.Across = AcrossEdit->text();
    m_current.Down = DownEdit->text();
    m_current.StartLabel = QString::number(StartLabelSpin->value());
    m_current.BodyLeft = BodyLeftEdit->text();
    m_current.BodyTop = BodyTopEdit->text();
    m_current.BodyFontName = m_bodyFont.family();
    m_current.BodyFontStyle = StyleOfFont(m_bodyFont);
    m_current.BodyFontSize = m_bodyFont.pointSize();
    m_current.BodyFontColor = m_bodyColor;
    // Trailing empty lines are dropped and inner ones kept: "a\n\nb\n\n" gives "a", "", "b", and
    // an empty text gives no lines at all.
    QStringList lines = HeaderFooterText->toPlainText().split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_current.HeaderFooterLines = lines;
    m_current.HeaderFooterLeft = HeaderFooterLeftEdit->text();
    m_current.HeaderFooterTop = HeaderFooterTopEdit->text();
    m_current.HeaderFooterFontName = m_headerFooterFont.family();
    m_current.HeaderFooterFontStyle = StyleOfFont(m_headerFooterFont);
    m_current.HeaderFooterFontSize = m_headerFooterFont.pointSize();
    m_current.HeaderFooterFontColor = m_headerFooterColor;
    m_current.LogoFile = LogoFileEdit->text();
    m_current.LogoLeft = LogoLeftEdit->text();
    m_current.LogoTop = LogoTopEdit->text();
    m_current.UnitsOption = static_cast<quint8>(UnitsGroup->checkedId());
    m_current.PageWidth = PageWidthEdit->text();
    m_current.PageHeight = PageHeightEdit->text();
    m_current.PageSizeOption = PageSizeGroup->checkedId();
    m_current.RecordsPerLabel = RecordsPerLabelSpin->value();
    // Only list items that map to a field are kept; SetLines then numbers the label lines from the
    // in-line flags.
    QList<TLabelRec::Line> lineList;
    for (int i = 0; i < Lists->IncludedFields->count(); ++i) {
        const QListWidgetItem* line = Lists->IncludedFields->item(i);
        if (const ReportField* field = Lists->fieldOfLine(line))
            lineList.append({field->fieldIndex, FieldLists::isInLine(line)});
    }
    m_current.SetLines(lineList);
}

// --- The sheet: stock or custom -------------------------------------------------------------------------

bool TLabelDlg::fillStockList(int labelType)
{
    // The list is refilled with no selection; applyStockState picks the stock from m_stockName
    // afterwards.
    StockList->clear();
    const StockNames stocks = ListStocks(m_programFolder, labelType);
    StockList->addItems(stocks.names);
    StockList->setCurrentIndex(-1);
    // The names read are added even when an error is reported; false tells the caller to switch to
    // custom.
    if (stocks.error.isEmpty())
        return true;
    messages::error(this, stocks.error);
    return false;
}

void TLabelDlg::switchToCustom()
{
    // Setting m_labelType as well as the button keeps labelTypeChosen from treating a later click
    // on Custom as a change.
    m_labelType = TLabelRec::CustomLabels;
    Check(LabelTypeGroup, m_labelType);
    applyStockState();
}

void TLabelDlg::applyStockState()
{
    // The checked button decides, not m_labelType, so this also serves showDefinition's fallback
    // and switchToCustom.
    const int type = LabelTypeGroup->checkedId();
    const bool custom = type == TLabelRec::CustomLabels;
    StockList->setVisible(!custom);
    // Stock sheets lock their measurements and the shape; custom ones open them and keep whatever
    // was typed.
    for (QLineEdit* edit : {LabelWidthEdit, LabelHeightEdit, PitchHorizontalEdit, PitchVerticalEdit,
                            SheetLeftEdit, SheetTopEdit, AcrossEdit, DownEdit})
        SetEditable(edit, custom);
    ShapeBox->setEnabled(custom);
    if (custom)
        return;
    // A stock type with no chosen stock takes the list's first one.
    if (m_stockName.isEmpty()) {
        if (StockList->count() == 0) {
            // A file that lists no stock leaves nothing to take.
            messages::error(this, QString::fromLatin1(LabelFileError) + StockFilePath(m_programFolder, type));
            switchToCustom();
            return;
        }
        m_stockName = StockList->itemText(0);
    }
    StockList->setCurrentIndex(StockList->findText(m_stockName));
    QString error;
    // The stock's measurements are read from the type's file; a missing or unreadable stock is
    // reported and the sheet turns custom.
    const std::optional<LabelStock> stock = ReadStock(m_programFolder, type, m_stockName, &error);
    if (!stock) {
        messages::error(this, error);
        switchToCustom();
        return;
    }
    // StockInUnit converts the stock's values into the dialog's current unit before they are
    // shown.
    showStock(StockInUnit(*stock, type, centimetres()));
}

void TLabelDlg::showStock(const LabelStock& stock)
{
    // A stock also fixes the orientation, so the sheet's portrait or landscape comes from the file
    // rather than from the definition.
    Check(ShapeGroup, stock.shape);
    Check(OrientationGroup, stock.landscape ? 1 : 0);
    showOrientation(stock.landscape ? 1 : 0);
    LabelWidthEdit->setText(stock.width);
    LabelHeightEdit->setText(stock.height);
    PitchHorizontalEdit->setText(stock.spacingWidth);
    PitchVerticalEdit->setText(stock.spacingHeight);
    SheetLeftEdit->setText(stock.spacingLeft);
    SheetTopEdit->setText(stock.spacingTop);
    AcrossEdit->setText(stock.across);
    DownEdit->setText(stock.down);
}

void TLabelDlg::labelTypeChosen(int type)
{
    // A click on the type already shown changes nothing, so a chosen stock is not reset.
    if (type == m_labelType)
        return;
    m_labelType = type;
    if (type != TLabelRec::CustomLabels) {
        if (!fillStockList(type)) {
            switchToCustom();
            return;
        }
        // A new list has no stock chosen: its first is taken. Its sheets are made for its paper.
        m_stockName.clear();
        // The page switches to the type's paper unless it already shows it, shows Custom, or shows
        // Legal where the paper is Letter: Legal with a Letter stock stays Legal.
        const int paper = StockPaperOption(type);
        const int shown = PageSizeGroup->checkedId();
        if (shown != paper && shown != TLabelRec::Custom &&
            !(paper == TLabelRec::Letter && shown == TLabelRec::Legal)) {
            Check(PageSizeGroup, paper);
            pageSizeChosen(paper);
        }
    }
    // With m_stockName cleared, applyStockState takes the new list's first stock.
    applyStockState();
}

void TLabelDlg::stockChosen(int index)
{
    // An index of -1 gives an empty name, which applyStockState replaces with the first stock.
    m_stockName = StockList->itemText(index);
    applyStockState();
}

// --- Orientation, units and page size -----------------------------------------------------------------

void TLabelDlg::orientationChosen(int orientation)
{
    // The sheet's values are swapped, not converted: 2.625 by 1 becomes 1 by 2.625, and 3 across,
    // 10 down becomes 10 across, 3 down.
    showOrientation(orientation);
    // The sheet turns: what ran across now runs down.
    swapTexts(LabelWidthEdit, LabelHeightEdit);
    swapTexts(PitchHorizontalEdit, PitchVerticalEdit);
    swapTexts(SheetLeftEdit, SheetTopEdit);
    swapTexts(AcrossEdit, DownEdit);
}

void TLabelDlg::unitsChosen(int units)
{
    if (m_guard)
        return;
    // Option 1 is centimetres, so 0.5 inches becomes 1.27 cm and back; Across and Down are counts
    // and are left as they are.
    const bool toCentimetres = units == 1;
    const double factor = toCentimetres ? CentimetresPerInch : 1 / CentimetresPerInch;
    for (QLineEdit* edit : {LabelWidthEdit, LabelHeightEdit, PitchHorizontalEdit, PitchVerticalEdit,
                            SheetLeftEdit, SheetTopEdit, BodyLeftEdit, BodyTopEdit, HeaderFooterLeftEdit,
                            HeaderFooterTopEdit, LogoLeftEdit, LogoTopEdit})
        edit->setText(GeneralNumberText(ParseNumberText(edit->text()) * factor));
    // The page size edits are converted by the shared code with the same factor.
    convertPageSize(toCentimetres, factor);
}

void TLabelDlg::pageSizeChosen(int option)
{
    // The record's page-size numbers must match the shared Letter, Legal and A4 options, since
    // option is passed on unchanged.
    static_assert(int{TLabelRec::Letter} == Letter && int{TLabelRec::Legal} == Legal &&
                  int{TLabelRec::A4} == A4);
    static const char* const sheets[] = {"letter", "legal", "letter", ""};
    // The option is clamped to 0..3 before indexing the sheet names, and only Custom (3) passes
    // true as the second argument.
    showPageSize(option, option == TLabelRec::Custom, QString::fromLatin1(sheets[std::clamp(option, 0, 3)]));
}

QSizeF TLabelDlg::shownPageSize(int option, bool inCentimetres) const
{
    return ShownLabelPageSize(option, inCentimetres);
}

// --- Fonts and the logo --------------------------------------------------------------------------------

void TLabelDlg::changeFont(QFont& font)
{
    // font is m_bodyFont or m_headerFooterFont, changed in place by chooseFont; showFonts then
    // refreshes both font displays.
    chooseFont(font);
    showFonts();
}

void TLabelDlg::selectLogo()
{
    QFileDialog dialog(this, QStringLiteral("Select Logo File"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All files (*)")});
    dialog.selectFile(QStringLiteral("*.bmp"));
    // Cancelling or choosing no file leaves the logo path as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    // Only a path that isStorableText accepts is put in the edit.
    if (messages::isStorableText(this, path))
        LogoFileEdit->setText(path);
}

// --- Templates ----------------------------------------------------------------------------------------

void TLabelDlg::saveAsTemplate()
{
    saveTemplate<TLabelList>(m_current);
}

bool TLabelDlg::chooseTemplate()
{
    // The load dialog works on m_current itself; true only when it was accepted.
    TLabelLoadDlg dialog(m_current, m_settingsFolder, this);
    return dialog.exec() == QDialog::Accepted;
}

void TLabelDlg::definitionShown()
{
    // Runs applyStockState once the definition is shown, which may replace and lock the sheet
    // values from the stock file or switch to custom.
    applyStockState();
}

// --- Running ------------------------------------------------------------------------------------------

bool TLabelDlg::run(Destination destination, const QString& pdfPath)
{
    // m_current is brought up to date first, so the run uses what the controls show.
    takeSettings();
    const LabelRunSettings settings = LabelRunSettingsOf(m_current, CopiesSpin->value(), m_singleRecord);
    const QString problem = settings.sheet.problem();
    // A sheet with a problem is reported as a warning and nothing is printed, previewed or saved.
    if (!problem.isEmpty()) {
        messages::warning(this, problem);
        return false;
    }
    ReportRecords records(m_table);
    LabelRun run(settings, m_fields, records);
    run.reportStart = reportStart;
    ReportJob job;
    // The job holds run, a local, by reference, so it is valid only within this call; the lambda
    // ignores its bool argument.
    job.run = [&run](PageEngine& engine, bool) { return run.Run(engine); };
    job.statusTitle = QStringLiteral("Report Status");
    job.pdfPath = pdfPath;
    job.pdfTitle = QStringLiteral("Labels");
    job.centimetres = settings.centimetres;
    return RunReport(job, destination, this);
}

} // namespace printing
