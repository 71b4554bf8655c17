#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace printing {

// One line of a label's "Included Fields:": a field and the label line it prints on, kept as one number,
// field index + 100 x line number. Lines count from 1; an entry on the line of the entry before it
// shares that line (it is in-line).
struct LabelEntry
{
    static constexpr int LineFactor = 100;

    int FieldIndex = 0; // into the field captions, 0..99
    int LineNumber = 1;

    qint32 value() const { return FieldIndex + LineFactor * LineNumber; }
    static LabelEntry fromValue(qint32 value);
    bool operator==(const LabelEntry&) const = default;
};

// A label definition: the fields and their lines, the sheet of labels (a stock of the stock files or a
// custom one), the page, the fonts of the body and of a fixed header/footer text, a logo, the first label
// to use and how many records share a label. Named ones (label templates) live in "label.dat".
// Measurements are number texts in the definition's unit (UnitsOption).
class TLabelRec
{
public:
    enum LabelType
    {
        NorthAmerica = 0,
        Europe = 1,
        CustomLabels = 2
    };
    enum Shape
    {
        RoundRect = 0,
        Rectangle = 1,
        Round = 2
    };
    enum PageSize
    {
        Letter = 0,
        Legal = 1,
        A4 = 2,
        Custom = 3
    };
    enum FontStyleBit : quint8
    {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        StrikeOut = 8
    };
    static constexpr int MaxRecordsPerLabel = 99;
    // The stock a new definition names: the most common address label of the North American file.
    static inline const QString DefaultStockName = QStringLiteral("5160 Address 1 x 2-5/8 in, 30 per sheet");

    explicit TLabelRec(const QString& name = {});

    QString Name;
    QList<LabelEntry> Entries;
    qint32 LabelTypeOption = NorthAmerica;
    qint32 ShapeOption = RoundRect;
    QString StockName = DefaultStockName;
    QString LabelWidth, LabelHeight;
    QString SpacingWidth, SpacingHeight; // the pitch: size plus the gap to the next label
    QString SpacingLeft, SpacingTop;     // from the paper's edges to the first label
    QString Across, Down;
    QString StartLabel = QStringLiteral("1");
    QString BodyLeft, BodyTop;
    QString BodyFontName = QStringLiteral("Arial");
    quint8 BodyFontStyle = Bold;
    qint32 BodyFontSize = 10;
    QStringList HeaderFooterLines;
    QString HeaderFooterLeft, HeaderFooterTop;
    QString HeaderFooterFontName = QStringLiteral("Arial");
    quint8 HeaderFooterFontStyle = 0;
    qint32 HeaderFooterFontSize = 8;
    QString LogoFile;
    QString LogoLeft, LogoTop;
    // The tail group: files of earlier versions end a record before it, and it then keeps these values.
    qint32 OrientationOption = 0; // 0 portrait, 1 landscape
    quint8 UnitsOption = 0;       // 0 inches, 1 centimetres
    qint32 HeaderFooterFontColor = 0;
    qint32 BodyFontColor = 0;
    QString PageWidth, PageHeight;
    qint32 PageSizeOption = Letter;
    qint32 RecordsPerLabel = 1;

    bool inCentimetres() const { return UnitsOption == 1; }
    bool landscape() const { return OrientationOption == 1; }
    bool usesStockFile() const { return LabelTypeOption == NorthAmerica || LabelTypeOption == Europe; }

    // The record in the order of "label.dat"; every fault is a settings::StreamError, except that the
    // data may end inside the tail group (its unread fields keep their values), and that a record of an
    // earlier version, which has no tail group, is told from the next record and keeps the tail's values.
    void Read(settings::ValueReader& reader);
    void Write(settings::ValueWriter& writer) const;

    // Every field, the entries and the header/footer lines, the name too.
    void CopyFrom(const TLabelRec& other) { *this = other; }

    bool operator==(const TLabelRec&) const = default;

    // --- Entries as the lines of the dialog's list: a field, and whether it shares the line before ---
    struct Line
    {
        int FieldIndex = 0;
        bool InLine = false;
        bool operator==(const Line&) const = default;
    };
    // An entry is in-line when its line number is that of the entry before it (the first entry is
    // compared with line 0).
    QList<Line> Lines() const;
    // Numbers the lines from 1: an in-line line keeps the number of the line before it. A first line
    // marked in-line still starts line 1.
    void SetLines(const QList<Line>& lines);
};

} // namespace printing
