#pragma once

#include <QChar>
#include <QSizeF>
#include <QString>

namespace printing {

inline constexpr double CentimetresPerInch = 2.54;

// --- Number texts: measurements typed as text, in the definition's unit ---

// The locale's decimal separator, the one number texts are written with.
QChar DecimalSeparator();
// A stored text as the dialog shows it: read from its end, digits stay, the first '.', ',' or locale
// separator met becomes the locale separator and every further one goes, anything else goes; "0" in
// front when it would start with the separator. "1,234.5" becomes "1234.5".
QString NormaliseNumberText(const QString& text);
// The value of a number text, read leniently; empty or unreadable is 0.
double ParseNumberText(const QString& text);
// A whole number typed as text (a count), the locale's thousands separators left out; empty or
// unreadable is 0.
int ParseWholeNumberText(const QString& text);
// General number text: up to 15 significant digits, no thousands separators, the locale separator.
QString GeneralNumberText(double value);

// --- Paper ---

// The paper of a page-size choice (TReportRec::PageSize) as the printer knows it: its code and its
// portrait size in inches. Custom has code 256 and no size of its own.
struct Paper
{
    int code = 1;
    QSizeF inches;
};
Paper PaperOf(int pageSizeOption);
inline constexpr int CustomPaperCode = 256;

// The width and height the dialog shows for a standard page-size choice, in inches or centimetres:
// Letter 8.5 x 11, Legal 8.5 x 14, Envelope #10 9.5 x 4.125 (inches), A4 21 x 29.7 (centimetres).
QSizeF ShownPageSize(int pageSizeOption, bool centimetres);

// --- Field widths ---

// What a record column is to a report.
enum class FieldKind
{
    Text,
    Numeric, // numbers with declared decimals print with two, others with none; both are totalled
    Date,
    Memo,
    Picture
};

// The width a newly included field gets, in inches: picture 4, memo 3, a floating-point number 1.5,
// date 1, anything else 2 (whole numbers too).
double DefaultFieldWidth(FieldKind kind, bool floating);
// As stored in an entry: hundredths of the unit, to the nearest whole number.
int DefaultEntryWidth(FieldKind kind, bool floating, bool centimetres);

} // namespace printing
