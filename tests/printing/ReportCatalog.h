#pragma once

#include "DatabaseFixture.h"
#include "printing/PageEngine.h"
#include "printing/ReportFields.h"
#include "printing/ReportRecords.h"
#include "printing/ReportRun.h"
#include "printing/RunSettings.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QProcess>

// Fields of the record template that the report tests print (field number - 1 is the caption index).
namespace field {
inline constexpr int description = 0; // text, 100 wide
inline constexpr int country = 1;
inline constexpr int catalogNo = 3;
inline constexpr int issued = 5;       // date
inline constexpr int cost = 7;         // money, 2 decimals
inline constexpr int market = 8;       // money, 2 decimals
inline constexpr int smallPicture = 9; // picture
inline constexpr int notes = 20;       // memo
inline constexpr int custom4 = 25;     // date
inline constexpr int picture = 27;     // picture
} // namespace field

// One stamp's values; what is left empty stays blank.
struct StampValues
{
    QString description = {};
    QString country = {};
    QString catalogNo = {};
    QDate issued = {};
    double cost = 0;
    bool blankCost = false;
    QString notes = {};
    QImage picture = {};
};

// A BMP picture of the given size, as picture fields store it.
inline QByteArray bitmapOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

inline QImage filledImage(int width, int height, QColor color = Qt::darkGreen)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A database with stamps, its captions and a report over them.
struct ReportCatalog : Database
{
    ReportCatalog()
    {
        open();
        for (int i = 1; i <= 28; ++i)
            captions.append(QStringLiteral("Field %1").arg(i));
        captions[field::description] = QStringLiteral("Description");
        captions[field::country] = QStringLiteral("Country");
        captions[field::catalogNo] = QStringLiteral("Catalog #");
        captions[field::issued] = QStringLiteral("Issued");
        captions[field::cost] = QStringLiteral("Cost");
        captions[field::market] = QStringLiteral("Market Value");
        captions[field::notes] = QStringLiteral("Notes");
        captions[field::picture] = QStringLiteral("Picture");
        captions[field::smallPicture] = QStringLiteral("Small Picture");
    }

    dbase::Table& browse() { return folder->browseTable(); }

    void add(const StampValues& stamp)
    {
        dbase::Table& table = browse();
        table.append();
        const auto column = [](int fieldIndex) { return fieldIndex + store::FirstFieldOffset; };
        store::setColumnText(table, 1, QStringLiteral("2"));
        store::setColumnText(table, column(field::description), stamp.description);
        store::setColumnText(table, column(field::country), stamp.country);
        store::setColumnText(table, column(field::catalogNo), stamp.catalogNo);
        store::setColumnDate(table, column(field::issued), stamp.issued);
        if (!stamp.blankCost)
            table.setNumber(static_cast<std::size_t>(column(field::cost)), stamp.cost);
        if (!stamp.notes.isEmpty())
            store::setColumnMemoLines(table, column(field::notes), stamp.notes.split(QLatin1Char('\n')));
        if (!stamp.picture.isNull())
            store::setColumnBlob(table, column(field::picture), bitmapOf(stamp.picture));
        table.post();
    }

    printing::ReportFields fields() { return printing::ReportFields(browse(), captions, dateFormats); }

    // A definition of the given entries (field index, width in hundredths, in-line) with small margins.
    static printing::TReportRec definition(std::initializer_list<printing::ReportEntry> entries,
                                           bool columns = true)
    {
        printing::TReportRec report;
        for (const printing::ReportEntry& entry : entries)
            report.Entries.append(entry);
        report.LayoutOption = columns ? 0 : 1;
        report.MarginLeft = report.MarginRight = report.MarginTop = report.MarginBottom = QStringLiteral("1");
        printing::ApplyPageSizeChoice(report);
        return report;
    }

    // Runs the report over every record into pages kept in memory.
    printing::PageRecorder run(const printing::TReportRec& report, bool singleRecord = false)
    {
        printing::PageRecorder pages;
        const printing::ReportFields reportFields = fields();
        printing::ReportRecords records(browse());
        auto run =
            printing::ReportRun::create(printing::RunSettingsOf(report, singleRecord), reportFields, records);
        printing::PageEngine engine(pages);
        run->Run(engine);
        return pages;
    }

    QStringList captions;
    QList<store::DateFormatEntry> dateFormats{{0, 5}, {0, 25}};
};

// The texts of a page, in the order they were printed.
inline QStringList textsOf(const printing::PageRecord& page)
{
    QStringList texts;
    for (const printing::PageRecord::Text& text : page.texts)
        texts.append(text.text);
    return texts;
}

inline const printing::PageRecord::Text* findText(const printing::PageRecord& page, const QString& text)
{
    for (const printing::PageRecord::Text& item : page.texts) {
        if (item.text == text)
            return &item;
    }
    return nullptr;
}

// Runs a poppler tool on a file; its standard output.
inline QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf)
{
    return poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

inline QString pdfInfo(const QString& pdf)
{
    return poppler(QStringLiteral("pdfinfo"), {pdf});
}
