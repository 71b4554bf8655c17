#pragma once

#include <QList>
#include <QString>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace printing {

// One line of a report's "Included Fields:": which field, whether it shares the line (in columns: the
// column) of the entry before it, and its column width in hundredths of the definition's unit.
struct ReportEntry
{
    int FieldIndex = 0; // into the field captions, 0..99
    bool InLine = false;
    quint16 Width = 0;

    bool operator==(const ReportEntry&) const = default;
};

// A report definition: the fields, the layout, the page, the font and the title. The current definition
// lives in "rep.dat" of the settings folder, the named ones (report templates) in "report.dat".
// Measurements are number texts in the definition's unit (UnitsOption).
class TReportRec
{
public:
    static inline const QString FileName = QStringLiteral("rep.dat");

    enum FontStyleBit : quint8
    {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        StrikeOut = 8
    };
    enum PageSize
    {
        Letter = 0,
        Legal = 1,
        A4 = 2,
        Envelope10 = 3,
        Custom = 4
    };
    enum PageNumbers
    {
        NoPageNumbers = 0,
        PageNumbersAtTop = 1,
        PageNumbersAtBottom = 2
    };

    explicit TReportRec(const QString& name = {});

    QString Name;
    QList<ReportEntry> Entries;
    qint32 FieldNamesOption = 0; // 0 print field names, 1 don't
    qint32 LayoutOption = 0;     // 0 fields in columns, 1 fields in rows
    qint32 GridOption = 0;       // 0 print grid, 1 don't
    qint32 TotalsOption = 0;     // 0 total numeric fields, 1 don't
    QString Reserved = QStringLiteral("20");
    QString FontName = QStringLiteral("Arial");
    quint8 FontStyle = 0;
    qint32 FontSize = 10;
    QString MarginLeft, MarginRight, MarginTop, MarginBottom;
    QString PageHeight, PageWidth;
    qint32 PageSizeOption = Letter;
    qint32 OrientationOption = 0; // 0 portrait, 1 landscape
    QString Title;
    qint32 TitleOption = 0; // 0 first page only, 1 all pages
    qint32 PageNumberOption = PageNumbersAtBottom;
    quint8 UnitsOption = 0; // 0 inches, 1 centimetres
    qint32 FontColor = 0;   // 0x00BBGGRR

    bool inCentimetres() const { return UnitsOption == 1; }

    // The record in the order of the files; every fault is a settings::StreamError.
    void Read(settings::ValueReader& reader);
    void Write(settings::ValueWriter& writer) const;

    // "rep.dat" of the folder. Loading empties the entries first and keeps whatever was read before a
    // fault; a missing or damaged file is not reported. Saving throws settings::StreamError.
    void LoadCurrent(const QString& settingsFolder);
    void SaveCurrent(const QString& settingsFolder) const;

    // Every field and entry of the other record, its name too.
    void CopyFrom(const TReportRec& other) { *this = other; }

    // --- Entries: past the end, the accessors answer 0 and the setters do nothing ---
    void ClearEntries() { Entries.clear(); }
    void AddEntry(int fieldIndex, int width);
    int EntryCount() const { return static_cast<int>(Entries.size()); }
    int FieldIndex(int i) const;
    int Width(int i) const;
    bool IsInLine(int i) const;
    void SetInLine(int i, bool inLine);
};

} // namespace printing
