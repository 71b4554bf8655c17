#pragma once

#include "TDataField.h"
#include "THtmlTextAttr.h"
#include "TPageData.h"

#include <QStringList>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// One HTML project: everything the page writer needs to write a site from the records of the open
// database. A copy is a deep copy (the wizard and the attributes dialog work on copies).
struct THtmlData
{
    static inline const QString FileName = QStringLiteral("html1.dat");
    static constexpr int BlockCSize = 840;

    enum ImageFormats : quint8
    {
        ConvertToGif = 0,
        ConvertToJpeg = 1
    };
    enum ReportTypes : quint8
    {
        OneLevel = 0,
        TwoLevel = 1,
        ThreeLevel = 2
    };
    enum BodyFormats : quint8
    {
        Plain = 0,
        Tabular = 1
    };
    enum TableWidthModes : quint8
    {
        AsNeeded = 0,
        PercentOfScreen = 1,
        InPixels = 2
    };

    explicit THtmlData(const QString& name = {}) : Name(name) {}

    QString Name;
    QString ReportDir;
    quint8 ImageFormat = ConvertToGif;
    quint8 ImageFiles = 0;    // 0 "Generate Image Files", 1 "Do Not Generate Image Files"
    quint8 ImageLetter = 'a'; // starts every picture file name; 0: none
    quint8 ReportType = OneLevel;
    quint8 GroupBy1 = 0; // position in the wizard's group-by list; 0 "NONE"
    quint8 GroupBy2 = 0;
    quint8 Level2Letter = 'a';
    quint8 Level3Letter = 'b';

    // Block C: the project-wide body layout.
    quint8 BodyFormat = Tabular;
    THtmlTextAttr DataAttr;
    qint32 BorderWidth = 1;
    quint32 DataCellColor = colors::Silver;
    bool ColumnHeaders = true;
    bool TransparentTable = true;
    bool TableCentered = true;
    quint8 TableWidthMode = AsNeeded;
    qint32 TableWidthPercent = 100;
    qint32 TableWidthPixels = 800;
    THtmlTextAttr LabelAttr;
    quint32 LabelCellColor = colors::Silver;
    bool FieldLabels = true;
    bool SeparateRecords = true;
    THtmlTextAttr GroupHeaderAttr;
    bool IndividualAttrs = false;
    bool DisplayGroupHeader = false;
    bool AlternateRows = false;

    TPageData MainPage;
    TPageData Level2Page;
    TPageData Level3Page;
    TDataFields Fields;
    QStringList LinkFields; // the i-th link field's value links to the i-th target field's value
    QStringList TargetFields;
    QStringList Description;

    bool operator==(const THtmlData&) const = default;

    // 1, 2 or 3 pages deep; a report type no version knows counts as one level.
    int Levels() const { return ReportType == TwoLevel ? 2 : ReportType == ThreeLevel ? 3 : 1; }

    // The project's values; a failure part-way leaves the values read before it.
    void ReadData(settings::ValueReader& reader);
    void WriteData(settings::ValueWriter& writer) const;

    // A bare file name in the database folder. Load is true when the file began with the signature and
    // was read whole; a missing, foreign or damaged file leaves the defaults, or the values read before the
    // damage. Save is false when the file cannot be written (the old one then stays).
    bool LoadFromFile(const QString& databaseFolder, const QString& fileName = FileName);
    bool SaveToFile(const QString& databaseFolder, const QString& fileName = FileName) const;
};

// The character of a file-name letter byte; empty for 0.
QString LetterText(quint8 letter);

} // namespace html
