// Seeds a public database folder with a small demo catalog, so a first run has something to browse, two
// report templates and a label template to print it with and a web-site template to publish it with: the
// folder the program itself would use, or that of a portable program folder given on the command line. A
// folder that holds a catalog already is left alone. It goes through the same database code as the
// program, so numbering and the table list agree.
#include "dbase/Errors.h"
#include "html/THtmlList.h"
#include "printing/TLabelList.h"
#include "printing/TReportList.h"
#include "settings/SortSettings.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/FileNames.h"
#include "store/ProgramFolders.h"
#include "store/StandardErrorPrompts.h"

#include <cstdio>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace {

// One demo issue: the text columns it fills, the year used for the catalog number and issue date,
// and the cost from which the market value is derived.
struct Stamp
{
    const char* description;
    const char* country;
    int year;
    const char* faceValue;
    double cost;
};

// Made-up issues: designs a collector would recognise by kind, not by any real catalog.
constexpr Stamp stamps[] = {
    {"Harbour lighthouse at dusk", "Norway", 1962, "50 ore", 1.20},
    {"Alpine marmot", "Switzerland", 1971, "30 c", 0.80},
    {"Coronation portrait, carmine", "Canada", 1953, "4 c", 2.50},
    {"Steam locomotive 'Pacific'", "France", 1985, "2,20 F", 1.10},
    {"Tulip field", "Netherlands", 1977, "45 c", 0.60},
    {"Kookaburra on branch", "Australia", 1964, "6 d", 3.40},
    {"Cathedral spire", "Germany", 1990, "100 Pf", 1.50},
    {"Monarch butterfly", "Mexico", 1988, "300 $", 0.90},
    {"Olympic rowing", "Italy", 1960, "25 L", 1.80},
    {"Maple leaf definitive", "Canada", 1967, "5 c", 0.30},
    {"Fishing boats at anchor", "Portugal", 1979, "7,50 E", 1.40},
    {"Moose in the snow", "Sweden", 1984, "2,10 Kr", 1.00},
    {"Baobab tree", "Senegal", 1974, "40 F", 2.20},
    {"Tea pickers", "Sri Lanka", 1981, "1 R", 0.70},
    {"Royal yacht", "Great Britain", 1937, "1 1/2 d", 6.50},
    {"Harp seal pup", "Canada", 1977, "12 c", 1.30},
    {"Folk dancers", "Hungary", 1958, "60 f", 1.10},
    {"Space probe", "United States", 1972, "8 c", 0.50},
    {"Windmill on the dyke", "Netherlands", 1963, "12 c", 0.90},
    {"Condor over the Andes", "Chile", 1970, "2 E", 2.80},
    {"Carnival masks", "Brazil", 1983, "140 Cr", 1.60},
    {"Temple gate", "Japan", 1968, "15 Y", 1.20},
    {"Cable car", "Austria", 1975, "4 S", 0.80},
    {"Penguin colony", "Falkland Islands", 1980, "10 p", 4.00},
    {"Parrot in rainforest", "Brazil", 1991, "25 Cr", 1.90},
    {"Lighthouse on the cliffs", "Ireland", 1997, "32 p", 1.10},
    {"Harvest festival", "Poland", 1966, "40 gr", 0.40},
    {"Reindeer sledge", "Finland", 1976, "1,50 mk", 1.30},
    {"Ancient amphora", "Greece", 1959, "1 Dr", 2.10},
    {"Desert caravan", "Morocco", 1969, "25 c", 1.70},
    {"Tiger in tall grass", "India", 1973, "25 p", 3.20},
    {"Clipper ship", "United States", 1947, "5 c", 2.40},
    {"Iris bouquet", "Belgium", 1986, "13 F", 0.90},
    {"Volcano crater", "Iceland", 1973, "10 Kr", 3.60},
    {"Kiwi at night", "New Zealand", 1988, "40 c", 1.40},
    {"Old town square", "Czechoslovakia", 1965, "60 h", 0.70},
};

// Pools that pick() draws from at random for each stamp's condition, paper, gum, perforation,
// cancellation and type columns.
const char* const conditions[] = {"Mint Never Hinged", "Mint Hinged", "Used", "Fine Used", "Very Fine"};
const char* const papers[] = {"Wove", "Laid", "Chalk-surfaced", "Granite"};
const char* const gums[] = {"Original", "No gum", "Regummed", "Dull"};
const char* const perforations[] = {"12", "13 1/2", "14", "11 x 11 1/2", "Imperforate"};
const char* const cancellations[] = {"", "Circular date stamp", "Wavy lines", "Pen", "First day"};
const char* const types[] = {"Definitive", "Commemorative", "Airmail", "Charity"};

// A small picture of a stamp: a perforated frame around a coloured panel with the country's initial.
QByteArray stampPicture(const Stamp& stamp, int index, QSize size)
{
    // The background fill shows through only at the margin, where the perforation holes are
    // punched over it.
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(0xf4, 0xec, 0xd2));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Each index gets its own hue, stepped by 47 degrees: index 3 gives hue 141, and index 8 gives
    // 376 mod 360, which is 16.
    const QColor panel = QColor::fromHsv((index * 47) % 360, 140, 170);
    // For the 96 by 120 picture the margin is 9 pixels, so the panel is 78 by 102 and each hole
    // has a radius of 3.
    const int margin = size.width() / 10;
    painter.fillRect(QRect(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin), panel);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    const int holes = 9;
    // Ten points per edge, i from 0 to 9 inclusive, so holes fall on both corners; circles centred
    // on the image edge are half clipped, which gives the perforated look.
    for (int i = 0; i <= holes; ++i) {
        const qreal x = size.width() * i / qreal(holes);
        const qreal y = size.height() * i / qreal(holes);
        for (QPointF centre :
             {QPointF(x, 0), QPointF(x, size.height()), QPointF(0, y), QPointF(size.width(), y)})
            painter.drawEllipse(centre, margin / 3.0, margin / 3.0);
    }
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size.height() / 3);
    font.setBold(true);
    painter.setFont(font);
    // Only the country's first character is drawn, large and centred on the panel.
    painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(stamp.country).left(1));
    font.setPixelSize(size.height() / 10);
    painter.setFont(font);
    // The face value sits one and a half margins above the bottom edge, inside the panel.
    painter.drawText(image.rect().adjusted(0, 0, 0, -margin * 3 / 2), Qt::AlignHCenter | Qt::AlignBottom,
                     QString::fromUtf8(stamp.faceValue));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The picture is returned as BMP bytes; those bytes are what the blob columns receive.
    image.save(&buffer, "BMP");
    return bytes;
}

// A report definition of the fields (field index, width in hundredths of an inch).
std::unique_ptr<printing::TReportRec> reportOf(const QString& name, bool columns,
                                               std::initializer_list<std::pair<int, int>> fields)
{
    // Entries are added in the order the list gives them, each as a field index with a width in
    // hundredths of an inch.
    auto report = std::make_unique<printing::TReportRec>(name);
    for (const auto& [field, width] : fields)
        report->AddEntry(field, width);
    // Both options are 0 for the columns layout and 1 for the rows layout, and each report is set
    // to a Letter page with half-inch side margins.
    report->LayoutOption = columns ? 0 : 1;
    report->GridOption = columns ? 0 : 1;
    report->MarginLeft = report->MarginRight = QStringLiteral("0.5");
    report->MarginTop = report->MarginBottom = QStringLiteral("0.75");
    report->PageWidth = QStringLiteral("8.5");
    report->PageHeight = QStringLiteral("11");
    return report;
}

// "Insurance list" (fields in columns, the current definition too) and "Stamp sheet" (fields in rows).
void writeReportTemplates(const QString& settingsFolder)
{
    auto insurance = reportOf(QStringLiteral("Insurance list"), true,
                              {{0, 165}, {1, 100}, {3, 75}, {5, 95}, {8, 75}, {20, 165}, {9, 75}});
    insurance->Title = QStringLiteral("Insurance list");
    auto sheet = reportOf(QStringLiteral("Stamp sheet"), false,
                          {{0, 200},
                           {1, 200},
                           {3, 200},
                           {4, 200},
                           {5, 100},
                           {6, 200},
                           {7, 150},
                           {8, 150},
                           {20, 300},
                           {27, 400}});
    sheet->Title = QStringLiteral("Stamp sheet");
    sheet->TitleOption = 1;
    // The current report definition is a copy of "Insurance list" with its name cleared, saved
    // apart from the template list.
    printing::TReportRec current;
    current.CopyFrom(*insurance);
    current.Name.clear();
    current.SaveCurrent(settingsFolder);
    printing::TReportList templates;
    templates.Append(std::move(insurance));
    templates.Append(std::move(sheet));
    // The template list holds both reports; it is saved to the same settings folder as the current
    // definition.
    templates.Save(settingsFolder);
}

// "Countries": a 2-level site, a main page of the countries and a page of stamps for each (the current
// project too).
void writeHtmlTemplate(const QString& databaseFolder)
{
    // The same project is saved twice: once as the current project file in the database folder,
    // and once as the template "Countries" in the list.
    html::THtmlData project(QStringLiteral("Countries"));
    project.ReportType = html::THtmlData::TwoLevel;
    project.GroupBy1 = 2; // Country, the second of the fields records can be grouped by
    project.ImageFormat = html::THtmlData::ConvertToJpeg;
    project.AlternateRows = true;
    project.DisplayGroupHeader = true;
    // Each caption becomes one field of the site, in this order.
    for (const char* caption : {"Stamp Description:", "Catalog #:", "Date Issued:", "Face Value:",
                                "Market Value:", "Small Picture:"})
        project.Fields.append(html::TDataField(QString::fromUtf8(caption)));
    project.MainPage.Title = QStringLiteral("My stamps by country");
    project.Level2Page.Title = QStringLiteral("Stamps of one country");
    project.SaveToFile(databaseFolder);
    html::THtmlList templates;
    templates.SaveAs(project, project.Name, {QStringLiteral("The catalog as a small web site by country.")});
    templates.SaveToFile(databaseFolder);
}

// "Album labels": on the common address labels, the description, the country with the face value, the
// catalog number with the condition, and the collection's name along the bottom.
void writeLabelTemplates(const QString& settingsFolder)
{
    auto album = std::make_unique<printing::TLabelRec>(QStringLiteral("Album labels"));
    // Each line is a field index paired with a flag, as SetLines takes them; the indices follow
    // the field numbering used by the report entries above.
    album->SetLines({{0, false}, {1, false}, {6, true}, {3, false}, {4, true}});
    album->BodyLeft = QStringLiteral("0.15");
    album->BodyTop = QStringLiteral("0.1");
    album->BodyFontSize = 9;
    // A single header or footer line, placed 0.78 inch down the label in small italic type.
    album->HeaderFooterLines = {QStringLiteral("From the demo collection")};
    album->HeaderFooterLeft = QStringLiteral("0.15");
    album->HeaderFooterTop = QStringLiteral("0.78");
    album->HeaderFooterFontStyle = printing::TLabelRec::Italic;
    album->HeaderFooterFontSize = 6;
    printing::TLabelList templates;
    templates.Append(std::move(album));
    templates.Save(settingsFolder);
}

template <std::size_t N>
QString pick(const char* const (&choices)[N], QRandomGenerator& random)
{
    // bounded(N) yields 0 to N-1, so every element of the array can be picked and none past its
    // end.
    return QString::fromUtf8(choices[random.bounded(static_cast<quint32>(N))]);
}

} // namespace

int main(int argc, char** argv)
{
    // Pictures are drawn without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // At most one argument is taken, the portable program folder.
    if (argc > 2) {
        std::fprintf(stderr, "usage: tessary-demo [portable program folder]\n");
        return 2;
    }
    store::ProgramFolders installation;
    if (argc == 2) {
        const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        // In a portable setup, all three program folders are the given folder, and the last member
        // marks the setup as portable.
        installation = {folder, folder, folder, true};
    } else {
        installation = store::LocateProgramFolders(QCoreApplication::applicationDirPath());
    }
    store::Session session;
    store::LoadInstallation(session, installation);
    // Nothing is written when the data root cannot be found.
    if (!store::EnsureDataRoot(session)) {
        std::fprintf(stderr, "tessary-demo: the data folder %s cannot be found\n",
                     qPrintable(session.folders.dataRoot));
        return 1;
    }
    // The table file is looked up without case, so a catalog stored under another casing still
    // counts as existing.
    if (!store::findFileNoCase(session.folders.publicDatabase, session.tableFileName).isEmpty()) {
        std::printf("%s holds a catalog already; it is left as it is\n",
                    qPrintable(session.folders.publicDatabase));
        return 0;
    }
    // mkpath also creates the public database folder itself when it is missing, along with its
    // BACKUP subfolder.
    QDir().mkpath(session.folders.publicDatabase + QStringLiteral("/BACKUP"));

    store::StandardErrorPrompts prompts("tessary-demo");
    store::DatabaseFolder database(session, prompts);
    if (!database.OpenDatabase())
        return 1;
    dbase::Table& table = database.browseTable();
    // A fixed seed makes every run pick the same conditions, dates, values and other random
    // choices.
    QRandomGenerator random(20261211);
    try {
        int index = 0;
        for (const Stamp& stamp : stamps) {
            // Column numbers are field numbers plus one; column 1 itself is set directly to "2".
            const auto field = [](int number) { return number + 1; };
            table.append();
            store::setColumnText(table, 1, QStringLiteral("2"));
            store::setColumnText(table, field(1), QString::fromUtf8(stamp.description));
            store::setColumnText(table, field(2), QString::fromUtf8(stamp.country));
            // The catalog number is the year and 100 plus seven times the index: the third stamp,
            // index 2 in 1953, gets "1953-114".
            store::setColumnText(table, field(4),
                                 QStringLiteral("%1-%2").arg(stamp.year).arg(100 + index * 7));
            store::setColumnText(table, field(5), pick(conditions, random));
            // Days stop at 28, so the date is valid in every month, February included.
            store::setColumnDate(table, field(6),
                                 QDate(stamp.year, 1 + random.bounded(12), 1 + random.bounded(28)));
            store::setColumnText(table, field(7), QString::fromUtf8(stamp.faceValue));
            table.setNumber(field(8), stamp.cost);
            // bounded(300) gives 0 to 299, so the market value is 1.5 to 4.49 times the cost: a
            // cost of 1.20 with a draw of 150 gives 3.60.
            table.setNumber(field(9), stamp.cost * (1.5 + random.bounded(300) / 100.0));
            store::setColumnText(table, field(15), pick(types, random));
            store::setColumnText(table, field(17), pick(papers, random));
            store::setColumnText(table, field(18), pick(gums, random));
            store::setColumnText(table, field(19), pick(cancellations, random));
            store::setColumnText(table, field(20), pick(perforations, random));
            // For index 13, the memo reads "Bought at the 2003 club auction." and "Stored in album
            // 2, page 2."
            store::setColumnMemoLines(
                table, field(21),
                {QStringLiteral("Bought at the %1 club auction.").arg(1990 + index % 30),
                 QStringLiteral("Stored in album %1, page %2.").arg(1 + index / 12).arg(1 + index % 12)});
            // Every third stamp has its pictures.
            if (index % 3 == 0) {
                // The small and large pictures are drawn from the same stamp and index, so they
                // share colour and text and differ only in size.
                store::setColumnBlob(table, field(10), stampPicture(stamp, index, QSize(96, 120)));
                store::setColumnBlob(table, field(28), stampPicture(stamp, index, QSize(320, 400)));
            }
            // Each record is posted before the next append; saveChanges then writes the whole
            // table once, after the loop.
            table.post();
            ++index;
        }
        table.saveChanges();
        // The catalog opens sorted by description (column 2, field 1), so the letter tabs show how it
        // divides.
        settings::SaveSortSettings(session.folders.database, session.tableFileName,
                                   settings::SortSettings{2, false, 0, false});
        // The templates are written only after the table and sort settings are saved; an exception
        // from any of these steps ends the run with status 1.
        writeReportTemplates(session.folders.settings);
        writeHtmlTemplate(session.folders.database);
        writeLabelTemplates(session.folders.settings);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessary-demo: %s\n", error.what());
        return 1;
    }
    // The count reported is the size of the stamps array, which is also the number of records the
    // loop appended.
    std::printf("seeded %zu demo stamps in %s\n", std::size(stamps),
                qPrintable(session.folders.publicDatabase));
    return 0;
}
