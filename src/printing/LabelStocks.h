#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace printing {

class TLabelRec;

// The sheets of a standard label product, as the stock files of the program folder describe them:
// "av_na.ini" (North America, inches) and "av_eu.ini" (Europe, centimetres). Each is an initialisation
// file: "[Index]" on the first line, the stock names one a line up to the first empty line or section,
// then one section per stock with the keys Shape, PageOrientation, Width, Height, SpacingWidth,
// SpacingHeight, SpacingLeft, SpacingTop, Across and Down.
struct LabelStock
{
    int shape = 0; // TLabelRec::Shape
    bool landscape = false;
    // Number texts as the dialog shows them (normalised), in the file's unit until converted.
    QString width, height, spacingWidth, spacingHeight, spacingLeft, spacingTop;
    QString across, down; // as the file writes them

    bool operator==(const LabelStock&) const = default;
};

inline constexpr char LabelFileError[] = "Error! Could not read Label File: ";
inline constexpr char LabelParametersError[] = "Error! Could not read Label Parameters.";

// The file of a stock label type (TLabelRec::NorthAmerica or Europe) and its unit.
QString StockFileName(int labelType);
bool StockFileInCentimetres(int labelType);
QString StockFilePath(const QString& programFolder, int labelType);

// The stock names of a type's file, in the file's order. A name is listed only when more text follows it
// in the file. A file that cannot be read gives the message that names it (and no names); a file that
// does not start with "[Index]" gives no names and no message.
struct StockNames
{
    QStringList names;
    QString error;
};
StockNames ListStocks(const QString& programFolder, int labelType);

// A stock's section, its measurements in the file's unit; nullopt with the message when the file cannot be
// read or the section is missing or empty. Section and key names are found without case, values are
// compared with it.
std::optional<LabelStock> ReadStock(const QString& programFolder, int labelType, const QString& name,
                                    QString* error);

// The stock's six measurements in the definition's unit: a North American stock times 2.54 for
// centimetres, a European one divided by 2.54 for inches, shown as general number text.
LabelStock StockInUnit(const LabelStock& stock, int labelType, bool centimetres);

// Shape, orientation, the six measurements and across/down of the stock, into the definition.
void UseStock(TLabelRec& definition, const LabelStock& stock);

// What the "Print Labels" dialog does with a definition of a stock type when it opens: the stock named
// (the first of the file when no name is set) is read into the definition in its unit. Empty on success;
// otherwise the message to show, and the definition has turned "Custom" with its values kept.
QString ApplyStock(TLabelRec& definition, const QString& programFolder);

} // namespace printing
