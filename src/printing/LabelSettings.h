#pragma once

#include "ReportFont.h"
#include "ReportUnits.h"
#include "TLabelRec.h"

#include <QRectF>
#include <QSizeF>

namespace printing {

// A sheet of labels in inches: label size, pitch (size plus gap), the first label's distance from the
// paper's left and top edges, labels across and down, all as the paper is oriented.
struct LabelSheet
{
    int shape = TLabelRec::RoundRect;
    double width = 0;
    double height = 0;
    double pitchX = 0;
    double pitchY = 0;
    double left = 0;
    double top = 0;
    int across = 0;
    int down = 0;

    // The label of row and column, both from 1.
    QRectF labelRect(int row, int column) const
    {
        return QRectF(left + (column - 1) * pitchX, top + (row - 1) * pitchY, width, height);
    }
    int labelsPerSheet() const { return across * down; }
    // The message of a sheet that holds no label; empty when it holds some.
    QString problem() const;
};

// What a label run needs of a definition, every measurement in inches.
struct LabelRunSettings
{
    LabelSheet sheet;
    int paperCode = 1;
    QSizeF paper{8.5, 11}; // portrait, inches
    bool landscape = false;
    bool centimetres = false; // the preview's rulers
    ReportFont bodyFont;
    ReportFont headerFooterFont;
    double bodyLeft = 0.5;
    double bodyTop = 0.5;
    double headerFooterLeft = 0.2;
    double headerFooterTop = 0.2;
    double logoLeft = 2;
    double logoTop = 0.2;
    QStringList headerFooterLines;
    QString logoFile;
    int startLabel = 1;
    int recordsPerLabel = 1;
    int copies = 1;
    QList<TLabelRec::Line> lines;
    bool singleRecord = false;

    QSizeF pageSize() const { return landscape ? paper.transposed() : paper; }
};

// The run settings of a definition: measurements read from their texts and turned into inches, across and
// down and the start label read as whole numbers (an unreadable start label is 1), standard paper by its
// code, the records per label kept between 1 and 99.
LabelRunSettings LabelRunSettingsOf(const TLabelRec& definition, int copies = 1, bool singleRecord = false);

// The paper of a label definition's page-size choice (TLabelRec::PageSize): the printer's code and the
// portrait size in inches; Custom has code 256 and no size of its own.
Paper LabelPaperOf(int pageSizeOption);
// The width and height the dialog shows for a standard page-size choice, in inches or centimetres.
QSizeF ShownLabelPageSize(int pageSizeOption, bool centimetres);
// The paper a stock file's sheets are made for: Letter in North America, A4 in Europe.
int StockPaperOption(int labelType);

} // namespace printing
