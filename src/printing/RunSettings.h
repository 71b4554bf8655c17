#pragma once

#include "ReportFont.h"
#include "TReportRec.h"

#include <QMarginsF>
#include <QSizeF>

namespace printing {

// What a report run needs of a definition, with every measurement in inches.
struct RunSettings
{
    static constexpr int TitleLength = 31;

    QString title; // at most TitleLength characters
    int paperCode = 1;
    QSizeF paper{8.5, 11}; // portrait, inches
    bool landscape = false;
    QMarginsF margins{1, 1, 1, 1}; // left, top, right, bottom
    ReportFont font;
    int titleOption = 0;
    int pageNumberOption = TReportRec::PageNumbersAtBottom;
    bool printCaptions = true;
    bool printGrid = true;
    bool totals = true;
    bool centimetres = false;
    bool columnsLayout = true;
    QList<ReportEntry> entries;
    bool singleRecord = false;

    QSizeF pageSize() const { return landscape ? paper.transposed() : paper; }
};

// The run settings of a definition: the title cut, margins and custom paper read from their texts and
// turned into inches, standard paper by its code.
RunSettings RunSettingsOf(const TReportRec& definition, bool singleRecord = false);

// What opening the dialog does to the width and height texts: a standard page-size choice shows its own
// size (in the definition's unit); Custom keeps the texts.
void ApplyPageSizeChoice(TReportRec& definition);

// The checks before a run: the page (width and height texts, swapped in landscape) less the margins must
// leave at least one unit each way. The warning to show, or an empty text.
QString PageCheckMessage(const TReportRec& definition);
inline constexpr char WidthCheckMessage[] = "Left/Right Margins too large or Page Width too small!";
inline constexpr char HeightCheckMessage[] = "Top/Bottom Margins too large or Page Heiht too small!";

} // namespace printing
