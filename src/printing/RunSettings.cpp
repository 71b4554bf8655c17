/*
 * Turns a stored report definition into run settings measured in inches, and keeps a definition's
 * page-size texts and margins consistent for the dialog. Measurement texts are parsed leniently
 * and divided by 2.54 when the definition is in centimetres. Options stored as 0 mean on for
 * captions, grid, totals and the columns layout.
 */
#include "RunSettings.h"

#include "ReportUnits.h"

namespace printing {

RunSettings RunSettingsOf(const TReportRec& definition, bool singleRecord)
{
    // A custom width typed as 21 in centimetres becomes 21 × (1 / 2.54) ≈ 8.27 inches.
    const double toInches = definition.inCentimetres() ? 1 / CentimetresPerInch : 1.0;
    const auto inches = [toInches](const QString& text) { return ParseNumberText(text) * toInches; };
    RunSettings run;
    run.title = definition.Title.left(RunSettings::TitleLength);
    const Paper paper = PaperOf(definition.PageSizeOption);
    run.paperCode = paper.code;
    // Only custom paper reads the width and height texts; standard paper takes PaperOf's size and
    // ignores them.
    run.paper = paper.code == CustomPaperCode
                    ? QSizeF(inches(definition.PageWidth), inches(definition.PageHeight))
                    : paper.inches;
    run.landscape = definition.OrientationOption == 1;
    run.margins = QMarginsF(inches(definition.MarginLeft), inches(definition.MarginTop),
                            inches(definition.MarginRight), inches(definition.MarginBottom));
    run.font.name = definition.FontName;
    run.font.size = definition.FontSize;
    run.font.style = definition.FontStyle;
    run.font.color = ColorOfValue(definition.FontColor);
    run.titleOption = definition.TitleOption;
    run.pageNumberOption = definition.PageNumberOption;
    run.printCaptions = definition.FieldNamesOption == 0;
    run.printGrid = definition.GridOption == 0;
    run.totals = definition.TotalsOption == 0;
    run.centimetres = definition.inCentimetres();
    run.columnsLayout = definition.LayoutOption == 0;
    run.entries = definition.Entries;
    run.singleRecord = singleRecord;
    return run;
}

void ApplyPageSizeChoice(TReportRec& definition)
{
    // Custom keeps whatever width and height the user typed.
    if (definition.PageSizeOption == TReportRec::Custom)
        return;
    const QSizeF shown = ShownPageSize(definition.PageSizeOption, definition.inCentimetres());
    definition.PageWidth = GeneralNumberText(shown.width());
    definition.PageHeight = GeneralNumberText(shown.height());
}

QString PageCheckMessage(const TReportRec& definition)
{
    const bool landscape = definition.OrientationOption == 1;
    // Landscape swaps the texts so width is always across the printed page. Values stay in the
    // definition's unit, so the minimum is one inch or one centimetre: an 8.5 page with 4 and 4
    // margins leaves 0.5 and fails the width check.
    const double width = ParseNumberText(landscape ? definition.PageHeight : definition.PageWidth);
    const double height = ParseNumberText(landscape ? definition.PageWidth : definition.PageHeight);
    if (width - ParseNumberText(definition.MarginLeft) - ParseNumberText(definition.MarginRight) < 1)
        return QString::fromLatin1(WidthCheckMessage);
    if (height - ParseNumberText(definition.MarginTop) - ParseNumberText(definition.MarginBottom) < 1)
        return QString::fromLatin1(HeightCheckMessage);
    return {};
}

} // namespace printing
