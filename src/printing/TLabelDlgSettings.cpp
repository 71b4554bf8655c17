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

QFont fontOf(const QString& name, qint32 size, quint8 style)
{
    QFont font(name);
    font.setPointSize(std::max(1, size));
    font.setBold(style & TLabelRec::Bold);
    font.setItalic(style & TLabelRec::Italic);
    font.setUnderline(style & TLabelRec::Underline);
    font.setStrikeOut(style & TLabelRec::StrikeOut);
    return font;
}

quint8 styleOf(const QFont& font)
{
    return static_cast<quint8>((font.bold() ? TLabelRec::Bold : 0) | (font.italic() ? TLabelRec::Italic : 0) |
                               (font.underline() ? TLabelRec::Underline : 0) |
                               (font.strikeOut() ? TLabelRec::StrikeOut : 0));
}

void swapTexts(QLineEdit* a, QLineEdit* b)
{
    const QString text = a->text();
    a->setText(b->text());
    b->setText(text);
}

} // namespace

bool TLabelDlg::centimetres() const
{
    return UnitsGroup->checkedId() == 1;
}

// --- Showing and taking the definition ----------------------------------------------------------------

void TLabelDlg::showDefinition()
{
    m_guard = true;
    Check(OrientationGroup, m_current.OrientationOption);
    showOrientation(m_current.OrientationOption);
    m_labelType =
        std::clamp<int>(m_current.LabelTypeOption, TLabelRec::NorthAmerica, TLabelRec::CustomLabels);
    if (m_labelType != TLabelRec::CustomLabels && !fillStockList(m_labelType))
        m_labelType = TLabelRec::CustomLabels;
    Check(LabelTypeGroup, m_labelType);
    Check(ShapeGroup, m_current.ShapeOption);
    m_stockName = m_current.StockName;
    StockList->setCurrentIndex(StockList->findText(m_stockName));
    LabelWidthEdit->setText(NormaliseNumberText(m_current.LabelWidth));
    LabelHeightEdit->setText(NormaliseNumberText(m_current.LabelHeight));
    PitchHorizontalEdit->setText(NormaliseNumberText(m_current.SpacingWidth));
    PitchVerticalEdit->setText(NormaliseNumberText(m_current.SpacingHeight));
    SheetLeftEdit->setText(NormaliseNumberText(m_current.SpacingLeft));
    SheetTopEdit->setText(NormaliseNumberText(m_current.SpacingTop));
    AcrossEdit->setText(m_current.Across);
    DownEdit->setText(m_current.Down);
    StartLabelSpin->setValue(
        std::clamp(ParseWholeNumberText(m_current.StartLabel), 1, StartLabelSpin->maximum()));
    BodyLeftEdit->setText(NormaliseNumberText(m_current.BodyLeft));
    BodyTopEdit->setText(NormaliseNumberText(m_current.BodyTop));
    m_bodyFont = fontOf(m_current.BodyFontName, m_current.BodyFontSize, m_current.BodyFontStyle);
    m_headerFooterFont = fontOf(m_current.HeaderFooterFontName, m_current.HeaderFooterFontSize,
                                m_current.HeaderFooterFontStyle);
    m_bodyColor = m_current.BodyFontColor;
    m_headerFooterColor = m_current.HeaderFooterFontColor;
    showFonts();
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
    m_lastSize = QSizeF(ParseNumberText(PageWidthEdit->text()), ParseNumberText(PageHeightEdit->text()));
    Check(PageSizeGroup, m_current.PageSizeOption);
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

void TLabelDlg::takeSettings()
{
    m_current.OrientationOption = OrientationGroup->checkedId();
    m_current.LabelTypeOption = LabelTypeGroup->checkedId();
    m_current.ShapeOption = ShapeGroup->checkedId();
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
    m_current.BodyFontStyle = styleOf(m_bodyFont);
    m_current.BodyFontSize = m_bodyFont.pointSize();
    m_current.BodyFontColor = m_bodyColor;
    QStringList lines = HeaderFooterText->toPlainText().split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    m_current.HeaderFooterLines = lines;
    m_current.HeaderFooterLeft = HeaderFooterLeftEdit->text();
    m_current.HeaderFooterTop = HeaderFooterTopEdit->text();
    m_current.HeaderFooterFontName = m_headerFooterFont.family();
    m_current.HeaderFooterFontStyle = styleOf(m_headerFooterFont);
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
    StockList->clear();
    const StockNames stocks = ListStocks(m_programFolder, labelType);
    StockList->addItems(stocks.names);
    StockList->setCurrentIndex(-1);
    if (stocks.error.isEmpty())
        return true;
    messages::error(this, stocks.error);
    return false;
}

void TLabelDlg::switchToCustom()
{
    m_labelType = TLabelRec::CustomLabels;
    Check(LabelTypeGroup, m_labelType);
    applyStockState();
}

void TLabelDlg::applyStockState()
{
    const int type = LabelTypeGroup->checkedId();
    const bool custom = type == TLabelRec::CustomLabels;
    StockList->setVisible(!custom);
    for (QLineEdit* edit : {LabelWidthEdit, LabelHeightEdit, PitchHorizontalEdit, PitchVerticalEdit,
                            SheetLeftEdit, SheetTopEdit, AcrossEdit, DownEdit})
        SetEditable(edit, custom);
    ShapeBox->setEnabled(custom);
    if (custom)
        return;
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
    const std::optional<LabelStock> stock = ReadStock(m_programFolder, type, m_stockName, &error);
    if (!stock) {
        messages::error(this, error);
        switchToCustom();
        return;
    }
    showStock(StockInUnit(*stock, type, centimetres()));
}

void TLabelDlg::showStock(const LabelStock& stock)
{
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
        const int paper = StockPaperOption(type);
        const int shown = PageSizeGroup->checkedId();
        if (shown != paper && shown != TLabelRec::Custom &&
            !(paper == TLabelRec::Letter && shown == TLabelRec::Legal)) {
            Check(PageSizeGroup, paper);
            pageSizeChosen(paper);
        }
    }
    applyStockState();
}

void TLabelDlg::stockChosen(int index)
{
    m_stockName = StockList->itemText(index);
    applyStockState();
}

// --- Orientation, units and page size -----------------------------------------------------------------

void TLabelDlg::showOrientation(int orientation)
{
    const bool landscape = orientation == 1;
    OrientationPicture->setProperty("sheet",
                                    landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    OrientationPicture->setPixmap(SheetDrawing(landscape ? QSizeF(11, 8.5) : QSizeF(8.5, 11)));
}

void TLabelDlg::orientationChosen(int orientation)
{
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
    const bool toCentimetres = units == 1;
    const double factor = toCentimetres ? CentimetresPerInch : 1 / CentimetresPerInch;
    for (QLineEdit* edit : {LabelWidthEdit, LabelHeightEdit, PitchHorizontalEdit, PitchVerticalEdit,
                            SheetLeftEdit, SheetTopEdit, BodyLeftEdit, BodyTopEdit, HeaderFooterLeftEdit,
                            HeaderFooterTopEdit, LogoLeftEdit, LogoTopEdit})
        edit->setText(GeneralNumberText(ParseNumberText(edit->text()) * factor));
    const int size = PageSizeGroup->checkedId();
    if (size == TLabelRec::A4 ||
        (!toCentimetres && (size == TLabelRec::Letter || size == TLabelRec::Legal))) {
        // Sizes a unit gives exactly are set, not converted.
        m_lastSize = ShownLabelPageSize(size, toCentimetres);
        PageWidthEdit->setText(GeneralNumberText(m_lastSize.width()));
        PageHeightEdit->setText(GeneralNumberText(m_lastSize.height()));
    } else {
        for (QLineEdit* edit : {PageWidthEdit, PageHeightEdit})
            edit->setText(GeneralNumberText(ParseNumberText(edit->text()) * factor));
        m_lastSize *= factor;
    }
}

void TLabelDlg::pageSizeChosen(int option)
{
    const bool custom = option == TLabelRec::Custom;
    if (!custom)
        m_lastSize = ShownLabelPageSize(option, centimetres());
    PageWidthEdit->setText(GeneralNumberText(m_lastSize.width()));
    PageHeightEdit->setText(GeneralNumberText(m_lastSize.height()));
    for (QLineEdit* edit : {PageWidthEdit, PageHeightEdit})
        SetEditable(edit, custom);
    static const char* const sheets[] = {"letter", "legal", "letter", ""};
    const QString sheet = QString::fromLatin1(sheets[std::clamp(option, 0, 3)]);
    SheetPicture->setProperty("sheet", sheet);
    if (sheet.isEmpty())
        SheetPicture->clear();
    else
        SheetPicture->setPixmap(
            SheetDrawing(sheet == QLatin1String("legal") ? QSizeF(8.5, 14) : QSizeF(8.5, 11)));
}

// --- Fonts and the logo --------------------------------------------------------------------------------

void TLabelDlg::changeFont(QFont& font)
{
    QFontDialog dialog(font, this);
    // A face whose name label.dat cannot hold is refused, and the label keeps its font.
    if (dialog.exec() == QDialog::Accepted && messages::isStorableText(this, dialog.selectedFont().family()))
        font = dialog.selectedFont();
    showFonts();
}

void TLabelDlg::selectLogo()
{
    QFileDialog dialog(this, QStringLiteral("Select Logo File"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("All files (*)")});
    dialog.selectFile(QStringLiteral("*.bmp"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (messages::isStorableText(this, path))
        LogoFileEdit->setText(path);
}

// --- Templates ----------------------------------------------------------------------------------------

void TLabelDlg::saveAsTemplate()
{
    TLabelList list;
    list.Load(m_settingsFolder);
    const QString name = AskTemplateName(this, [&list](const QString& name) { return list.NameFree(name); });
    if (name.isEmpty())
        return;
    takeSettings();
    auto record = std::make_unique<TLabelRec>();
    record->CopyFrom(m_current);
    record->Name = name;
    list.Append(std::move(record));
    try {
        list.Save(m_settingsFolder);
    } catch (const settings::StreamError& error) {
        messages::error(this, error.message());
    }
}

void TLabelDlg::loadTemplate()
{
    TLabelLoadDlg dialog(m_current, m_settingsFolder, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    showDefinition();
    Pages->setCurrentIndex(0);
    Lists->selectFirstLines();
    applyStockState();
}

// --- Running ------------------------------------------------------------------------------------------

bool TLabelDlg::print()
{
    return runLabels(Destination::Printer);
}

bool TLabelDlg::preview()
{
    return runLabels(Destination::Preview);
}

bool TLabelDlg::printToPdf(const QString& path)
{
    return runLabels(Destination::Pdf, path);
}

void TLabelDlg::choosePdf()
{
    const QString path = ChoosePdfFile(this);
    if (!path.isEmpty())
        printToPdf(path);
}

bool TLabelDlg::runLabels(Destination destination, const QString& pdfPath)
{
    takeSettings();
    const LabelRunSettings settings = LabelRunSettingsOf(m_current, CopiesSpin->value(), m_singleRecord);
    const QString problem = settings.sheet.problem();
    if (!problem.isEmpty()) {
        messages::warning(this, problem);
        return false;
    }
    ReportRecords records(m_table);
    LabelRun run(settings, m_fields, records);
    run.reportStart = reportStart;
    ReportJob job;
    job.run = [&run](PageEngine& engine, bool) { return run.Run(engine); };
    job.statusTitle = QStringLiteral("Report Status");
    job.pdfPath = pdfPath;
    job.pdfTitle = QStringLiteral("Labels");
    job.centimetres = settings.centimetres;
    return RunReport(job, destination, this);
}

} // namespace printing
