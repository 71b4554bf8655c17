// A 2-level site of a generated catalog (every record with a small picture, grouped by country), timed
// beside a reference of the same run that writes the same page texts to the same number of files with
// plain QFile writes and saves the same pictures with QImage::save.
//   html_bench [records]
// Each figure is the median of five runs.
#include "dbase/Table.h"
#include "html/FieldValues.h"
#include "html/HtmlWriter.h"
#include "html/RecordSource.h"
#include "pictures/StoredPicture.h"
#include "store/ColumnValues.h"
#include "store/StandardErrorPrompts.h"
#include "store/TemplateTables.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Column numbers in the record template that makeCatalog fills and the site reads.
constexpr int description = 2, country = 3, issued = 7, cost = 9, smallPicture = 11;

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Builds a 48x36 picture filled with hue (index*37)%360, so index 10 gives hue 10. It adds one
// white pixel per column x = 4..43 at row 4 + (x*index)%28, which keeps every row within 4..31.
// Index 0 draws a straight line on row 4; index 1 at x 4 puts the pixel on row 8.
QImage stampPicture(int index)
{
    QImage image(48, 36, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 150, 200));
    for (int x = 4; x < 44; ++x)
        image.setPixel(x, 4 + (x * index) % 28, qRgb(255, 255, 255));
    return image;
}

// Creates data.dbf from the record template with one index tag on UPPER(COUNTRY), then fills it in
// batches of up to 500 appended records.
void makeCatalog(const QString& folder, int records)
{
    const store::TemplateTable layout = store::recordTemplate();
    const std::string path = QFile::encodeName(folder).toStdString();
    dbase::createTable(path, "data.dbf", layout.fields, {{"COUNTRY", "UPPER(COUNTRY)", false}});
    dbase::Table table;
    table.open(path, "data.dbf");
    // About a hundred records per country: 10000 records give 100 countries, and fewer than 200
    // records give a single country.
    const int countries = std::max(1, records / 100);
    for (int done = 0; done < records;) {
        dbase::TableBatch batch(table);
        // done is advanced here, not in the outer loop, so the last batch holds the remainder:
        // 1200 records make batches of 500, 500 and 200.
        for (int i = 0; i < 500 && done < records; ++i, ++done) {
            table.append();
            // Field 0 numbers the records 1..records.
            table.setNumber(0, done + 1);
            store::setColumnText(table, 1, QStringLiteral("2"));
            store::setColumnText(table, description, QStringLiteral("Stamp <%1> & issue é").arg(done + 1));
            store::setColumnText(table, country,
                                 QStringLiteral("Country %1").arg(done % countries, 3, 10, QLatin1Char('0')));
            // Costs cycle over 977 values from 0 to 244 in steps of 0.25.
            table.setNumber(cost, (done % 977) * 0.25);
            // Years run 1900..2019, months 1..12 and days 1..28; capping the day at 28 keeps every
            // month valid.
            store::setColumnDate(table, issued, QDate(1900 + done % 120, 1 + done % 12, 1 + done % 28));
            store::setColumnBlob(table, smallPicture,
                                 pictures::StoredPicture::encode(stampPicture(done), true));
            table.post();
        }
        batch.end();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Setting this before QGuiApplication is constructed lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A missing or non-numeric count is raised to at least 1.
    const int records = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10000;
    QTemporaryDir work;
    std::printf("Making a catalog of %d records...\n", records);
    makeCatalog(work.path(), records);

    // Caption i belongs to column i + 2, so Description (column 2) is captions[0] and Picture
    // (column 11) is captions[9].
    QStringList captions;
    for (int field = 1; field <= 28; ++field)
        captions.append(QStringLiteral("Field %1:").arg(field));
    captions[0] = QStringLiteral("Description:");
    captions[1] = QStringLiteral("Country:");
    captions[5] = QStringLiteral("Issued:");
    captions[7] = QStringLiteral("Cost:");
    captions[9] = QStringLiteral("Picture:");

    dbase::Table table;
    table.open(QFile::encodeName(work.path()).toStdString(), "data.dbf", false, "COUNTRY");
    const html::FieldValues values(table, captions, {});
    html::THtmlData project;
    project.ReportType = html::THtmlData::TwoLevel;
    project.ImageFormat = html::THtmlData::ConvertToJpeg;
    // The group choice is found by caption text, so it depends on "Country:" being one of the
    // choices that FieldValues offers.
    project.GroupBy1 = static_cast<quint8>(values.groupByChoices().indexOf(QStringLiteral("Country:")));
    for (const char* caption : {"Description:", "Country:", "Issued:", "Cost:", "Picture:"})
        project.Fields.append(html::TDataField(QString::fromLatin1(caption)));
    // Fields are in the order appended above, so index 3 is Cost, the field that gets a total.
    project.Fields[3].CalcTotal = true;
    project.ReportDir = work.filePath(QStringLiteral("site"));

    store::StandardErrorPrompts prompts("html_bench");
    html::RecordSource source(table);
    // Site and reference each run several times into new folders; the medians are shown.
    constexpr int runs = 5;
    QList<double> sites;
    QList<double> texts;
    QList<double> saves;
    const QString siteFolder = project.ReportDir;
    for (int run = 0; run < runs; ++run) {
        // Runs write to site0..site4 beside the base name, so no run finds files left by another.
        project.ReportDir = siteFolder + QString::number(run);
        html::HtmlWriter writer(project, source, values, prompts);
        sites.append(
            milliseconds([&] { writer.Generate(project.ReportDir + QStringLiteral("/index.htm")); }));
    }
    // Sorts a copy and takes the middle element: with five runs, the third fastest.
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };

    // The reference: the same texts into as many files, the same pictures saved by Qt.
    QDir written(siteFolder + QStringLiteral("0"));
    // Only the .htm files directly in site0 are read; their names and bytes become the texts that
    // the reference writes.
    QList<QPair<QString, QByteArray>> pages;
    for (const QString& name : written.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        QFile file(written.filePath(name));
        file.open(QIODevice::ReadOnly);
        pages.append({name, file.readAll()});
    }
    QList<QImage> images;
    // Each record's stored picture is decoded once, outside the timing, so the reference times
    // only the JPEG saves.
    for (table.first(); !table.eof(); table.next())
        images.append(pictures::StoredPicture::decode(store::columnBlob(table, smallPicture)));
    // Each reference run creates its own folder, reference0..reference4.
    for (int run = 0; run < runs; ++run) {
        const QString reference = work.filePath(QStringLiteral("reference%1").arg(run));
        QDir().mkpath(reference);
        texts.append(milliseconds([&] {
            for (const auto& [name, text] : pages) {
                QFile file(reference + QLatin1Char('/') + name);
                file.open(QIODevice::WriteOnly);
                file.write(text);
            }
        }));
        saves.append(milliseconds([&] {
            for (qsizetype i = 0; i < images.size(); ++i)
                images.at(i).save(reference + QStringLiteral("/p%1.jpg").arg(i), "JPG", 75);
        }));
    }
    const double site = median(sites);
    const double referenceTexts = median(texts);
    const double referencePictures = median(saves);
    const double referenceTotal = referenceTexts + referencePictures;

    // Counts only the .jpg files directly in the first site folder.
    const qsizetype pictureFiles = written.entryList({QStringLiteral("*.jpg")}, QDir::Files).size();
    std::printf("\n%d records, %lld pages, %lld pictures\n\n", records, static_cast<long long>(pages.size()),
                static_cast<long long>(pictureFiles));
    std::printf("| %-52s | %9s | %5s |\n", "Step", "ms", "ratio");
    std::printf("|%s|%s|%s|\n", QByteArray(54, '-').constData(), QByteArray(11, '-').constData(),
                QByteArray(7, '-').constData());
    // Ratios are shares of the reference total, so the two reference parts add up to 1.00.
    std::printf("| %-52s | %9.1f | %5.2f |\n", "Reference: page texts with QFile", referenceTexts,
                referenceTexts / referenceTotal);
    std::printf("| %-52s | %9.1f | %5.2f |\n", "Reference: pictures with QImage::save", referencePictures,
                referencePictures / referenceTotal);
    std::printf("| %-52s | %9.1f | %5.2f |\n", "Reference in all", referenceTotal, 1.0);
    std::printf("| %-52s | %9.1f | %5.2f |\n", "2-level site (records read, pages, pictures)", site,
                site / referenceTotal);
    // With a reference of 400 ms, for example, the site meets the goal at 600 ms or less.
    std::printf("\nGoal: the site within 1.5 x the reference: %s\n",
                site <= 1.5 * referenceTotal ? "met" : "NOT met");
    return 0;
}
