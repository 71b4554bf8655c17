/*
 * Turns a stored label definition into LabelRunSettings measured in inches, and maps label
 * page-size choices onto the report's paper choices. LabelRunSettingsOf converts each measurement
 * text with one factor chosen from the definition's unit, and keeps counts and options within
 * their ranges. LabelSheet::problem lets a run refuse, before anything prints, a sheet that holds
 * no label.
 */
#include "LabelSettings.h"

#include "ReportUnits.h"

#include <algorithm>

namespace printing {

namespace {

// The label page sizes are the report's without "Envelope #10".
int reportPageSize(int labelOption)
{
    // Custom maps to the report's choice 4. Any other value is held between 0 and 2, so an
    // out-of-range value gets the nearest standard choice.
    return labelOption == TLabelRec::Custom ? 4 : std::clamp(labelOption, 0, 2);
}

ReportFont fontOf(const QString& name, qint32 size, quint8 style, qint32 color)
{
    ReportFont font;
    font.name = name;
    // A size below 1, such as 0 from an empty definition, becomes 1.
    font.size = std::max(1, size);
    font.style = style;
    font.color = ColorOfValue(color);
    return font;
}

} // namespace

QString LabelSheet::problem() const
{
    // The counts are checked before the sizes, so a sheet that fails both checks reports the
    // counts.
    if (across < 1 || down < 1)
        return QStringLiteral("The label sheet holds no labels: across and down must be at least 1.");
    if (width <= 0 || height <= 0)
        return QStringLiteral("The label sheet holds no labels: the label width and height must be above 0.");
    return {};
}

LabelRunSettings LabelRunSettingsOf(const TLabelRec& definition, int copies, bool singleRecord)
{
    // In a centimetre definition, a text equal to CentimetresPerInch becomes 1 inch.
    const double toInches = definition.inCentimetres() ? 1 / CentimetresPerInch : 1.0;
    const auto inches = [toInches](const QString& text) { return ParseNumberText(text) * toInches; };
    LabelRunSettings run;
    run.sheet.shape = std::clamp<int>(definition.ShapeOption, 0, 2);
    run.sheet.width = inches(definition.LabelWidth);
    run.sheet.height = inches(definition.LabelHeight);
    run.sheet.pitchX = inches(definition.SpacingWidth);
    run.sheet.pitchY = inches(definition.SpacingHeight);
    run.sheet.left = inches(definition.SpacingLeft);
    run.sheet.top = inches(definition.SpacingTop);
    // Across and down are not clamped here; problem() rejects values below 1 when the run starts.
    run.sheet.across = ParseWholeNumberText(definition.Across);
    run.sheet.down = ParseWholeNumberText(definition.Down);
    const Paper paper = LabelPaperOf(definition.PageSizeOption);
    run.paperCode = paper.code;
    // Only custom paper takes its size from the definition's page width and height; a standard
    // choice uses the size that goes with its code.
    run.paper = paper.code == CustomPaperCode
                    ? QSizeF(inches(definition.PageWidth), inches(definition.PageHeight))
                    : paper.inches;
    run.landscape = definition.landscape();
    run.centimetres = definition.inCentimetres();
    run.bodyFont = fontOf(definition.BodyFontName, definition.BodyFontSize, definition.BodyFontStyle,
                          definition.BodyFontColor);
    run.headerFooterFont = fontOf(definition.HeaderFooterFontName, definition.HeaderFooterFontSize,
                                  definition.HeaderFooterFontStyle, definition.HeaderFooterFontColor);
    run.bodyLeft = inches(definition.BodyLeft);
    run.bodyTop = inches(definition.BodyTop);
    run.headerFooterLeft = inches(definition.HeaderFooterLeft);
    run.headerFooterTop = inches(definition.HeaderFooterTop);
    run.logoLeft = inches(definition.LogoLeft);
    run.logoTop = inches(definition.LogoTop);
    run.headerFooterLines = definition.HeaderFooterLines;
    run.logoFile = definition.LogoFile;
    const int start = ParseWholeNumberText(definition.StartLabel);
    // A start label below 1, including one from an unreadable text, becomes 1.
    run.startLabel = std::max(1, start);
    run.recordsPerLabel = std::clamp<int>(definition.RecordsPerLabel, 1, TLabelRec::MaxRecordsPerLabel);
    // A copies value of 0 or less still prints each label once.
    run.copies = std::max(1, copies);
    run.lines = definition.Lines();
    run.singleRecord = singleRecord;
    return run;
}

Paper LabelPaperOf(int pageSizeOption)
{
    return PaperOf(reportPageSize(pageSizeOption));
}

QSizeF ShownLabelPageSize(int pageSizeOption, bool centimetres)
{
    return ShownPageSize(reportPageSize(pageSizeOption), centimetres);
}

int StockPaperOption(int labelType)
{
    // Every type other than Europe, custom labels included, gives Letter.
    return labelType == TLabelRec::Europe ? TLabelRec::A4 : TLabelRec::Letter;
}

} // namespace printing
