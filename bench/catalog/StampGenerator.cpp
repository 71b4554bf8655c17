/*
 * Produces synthetic stamp records for a column list, the same records for the same seed. next
 * asks valueOf for each column in order, and valueOf chooses a value by column name first and by
 * column type otherwise. Every draw, through pick, chance and word, comes from the one mt19937_64
 * engine, so the number and order of draws fix every later record: adding or removing one draw
 * changes all the records after it. storeStamp writes a generated record into a table's new row,
 * and appendStamps appends numbered records in batches of 10,000.
 */
#include "StampGenerator.h"

#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

const std::vector<const char*> subjects = {
    "Penny Black",   "Two Penny Blue", "Inverted Jenny", "Basel Dove",     "Blue Mauritius",
    "Treskilling",   "Zeppelin issue", "Harbour view",   "Queen Victoria", "King George V",
    "Olympic Games", "Airmail",        "Christmas",      "Europa",         "Flowers",
    "Birds of prey", "Lighthouse",     "Railway",        "Ships",          "Wildlife",
    "Xmas seal",     "Year of the Ox", "UPU centenary",  "Definitive",     "Map of the isle",
    "Nobel prize",   "Kangaroo",       "Jubilee",        "Independence",   "Dinosaurs",
    "Explorers",     "Famous women",   "Mountains",      "Wedding",        "Viking ships",
    "Coat of arms",  "1d red",         "3 cents",        "Express letter", "Official",
    "Postage due",   "Quartet block",
};
// Three of the twenty entries are empty, so about 3 in 20 descriptions get no detail.
const std::vector<const char*> details = {
    "plate 1a, four margins",
    "block of four",
    "on cover",
    "perf 14",
    "imperforate",
    "variety: missing colour",
    "with gutter",
    "sheetlet",
    "cancelled to order",
    "first day cover",
    "overprint inverted",
    "watermark sideways",
    "",
    "",
    "",
    "corner margin, plate no.",
    "souvenir sheet",
    "pair",
    "booklet pane",
    "coil strip",
};
const std::vector<const char*> countries = {
    "Great Britain", "United States", "Switzerland", "Mauritius", "Sweden",    "Germany",       "France",
    "Australia",     "Canada",        "India",       "Japan",     "China",     "\xd6sterreich", "Belgium",
    "Netherlands",   "Denmark",       "Norway",      "Italy",     "Spain",     "Portugal",      "Brazil",
    "Argentina",     "Egypt",         "New Zealand", "Ireland",   "Iceland",   "Finland",       "Poland",
    "Hungary",       "Greece",        "Turkey",      "Russia",    "Mexico",    "Chile",         "Peru",
    "South Africa",  "Kenya",         "Malta",       "Cyprus",    "Gibraltar",
};
const std::vector<const char*> conditions = {"Mint never hinged", "Mint hinged", "Used",   "Fine used",
                                             "Very fine",         "Damaged",     "Superb", "Average"};
const std::vector<const char*> faceValues = {"1d",  "2d",  "6d",   "1/-",   "5c",
                                             "10c", "25c", "1 Kr", "50 Pf", "2 Fr"};
const std::vector<const char*> shortWords = {
    "red",     "blue",      "green",    "carmine", "white",  "cream", "crown", "star",
    "none",    "wove",      "laid",     "chalky",  "gummed", "dull",  "shiny", "comb 14",
    "line 12", "rouletted", "postmark", "pen",     "crease", "thin",  "toned", "pulled perf"};
const std::vector<const char*> noteLines = {
    "Bought at the spring auction, lot 1142.",
    "Certificate by the expert committee enclosed.",
    "Small thin at top right, not visible from the front.",
    "From grandfather's collection; album page 12.",
    "Compare with the copy in the reference collection before selling.",
};

} // namespace

StampGenerator::StampGenerator(std::vector<dbase::FieldSpec> columns, std::uint64_t seed)
    : columns_(std::move(columns)), random_(seed)
{}

// Both ends are included, so pick(1, 4) returns 1, 2, 3 or 4. A new distribution is made per call,
// and only the engine carries state from one call to the next.
int StampGenerator::pick(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random_);
}

const char* StampGenerator::word(const std::vector<const char*>& words)
{
    // Draws an index from 0 to size - 1, so each entry is equally likely.
    return words[static_cast<std::size_t>(pick(0, static_cast<int>(words.size()) - 1))];
}

std::string StampGenerator::description()
{
    // The first year and subject are drawn even when the next line replaces them, with a fresh
    // subject and year in the other order. Each form is equally likely: for example "1902 Airmail"
    // or "Airmail, 1902".
    std::string text = std::to_string(pick(1840, 2020)) + " " + word(subjects);
    if (chance(50))
        text = word(subjects) + std::string(", ") + std::to_string(pick(1840, 2020));
    const std::string detail = word(details);
    // An empty detail adds nothing, so the text never ends in a bare comma.
    if (!detail.empty())
        text += ", " + detail;
    return text;
}

std::string StampGenerator::notes()
{
    std::string text;
    // One to four lines, each ending in CR LF.
    for (int lines = pick(1, 4); lines > 0; --lines)
        text += std::string(word(noteLines)) + "\r\n";
    return text;
}

std::string StampGenerator::picture()
{
    // A small BMP-like image: a header and a few KB of pixels.
    std::string bytes = "BM";
    // The total size is 2000 to 6000 bytes, counting the two header bytes kept at the front. Each
    // later byte is the low byte of one draw.
    bytes.resize(static_cast<std::size_t>(pick(2000, 6000)));
    for (std::size_t i = 2; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random_() & 0xFF);
    return bytes;
}

std::string StampGenerator::date(int fromYear, int toYear)
{
    char text[16];
    // Days stop at 28 so that every month gives a valid date. The year 1902, month 3 and day 7
    // give "19020307".
    std::snprintf(text, sizeof text, "%04d%02d%02d", pick(fromYear, toYear), pick(1, 12), pick(1, 28));
    return text;
}

Cell StampGenerator::valueOf(const dbase::FieldSpec& column, std::int64_t number)
{
    const std::string& name = column.name;
    Cell cell;
    // Each lambda fills the shared cell and returns a copy of it. text marks the cell blank when
    // the string is empty, so an empty value is stored as an empty field.
    const auto text = [&](std::string value) {
        cell.text = std::move(value);
        cell.blank = cell.text.empty();
        return cell;
    };
    const auto numeric = [&](double value) {
        cell.number = value;
        cell.blank = false;
        return cell;
    };
    // Named columns are handled first and return before the type switch. RECNO gets the record
    // number itself.
    if (name == "RECNO")
        return numeric(static_cast<double>(number));
    if (name == "FMARK")
        return text(chance(50) ? "2" : "0");
    if (name == "DESCRIPT")
        return text(description());
    if (name == "COUNTRY")
        return text(word(countries));
    if (name == "CATALOGNO")
        return text("SG " + std::to_string(pick(1, 4000)) + (chance(20) ? "a" : ""));
    if (name == "CONDITION")
        return text(word(conditions));
    if (name == "FACEVALUE")
        return text(word(faceValues));
    if (name == "ISSUED")
        return text(date(1840, 2020));
    if (name == "NOTES")
        return text(chance(40) ? notes() : "");
    if (name == "SMALLPIC")
        return text(chance(10) ? picture() : "");
    // Returns the default blank cell without using a draw.
    if (name == "PICTURE")
        return cell; // the large picture stays out of this benchmark
    if (name == "ATTACHMENT")
        return text(chance(3) ? "C:\\Stamps\\scans\\" + std::to_string(number) + ".jpg" : "");
    switch (column.type) {
    case dbase::FieldType::Numeric:
    case dbase::FieldType::Float:
        // COST and MARKET are filled 80 times in 100, other numeric columns 10 times in 100. The
        // value is a whole number of cents divided by 100, so a draw of 123456 gives 1234.56, up
        // to 50000.00.
        if (name == "COST" || name == "MARKET" ? chance(80) : chance(10))
            return numeric(pick(0, 5000000) / 100.0);
        return cell;
    case dbase::FieldType::Date:
        return text(chance(5) ? date(1950, 2020) : "");
    case dbase::FieldType::Character:
        // rfind at position 0 only tests whether the name starts with CUSTOM.
        if (name.rfind("CUSTOM", 0) == 0)
            return text(chance(10) ? word(shortWords) : "");
        // Sixty in 100 of these fields get one word, and 30 in 100 of those get a second word
        // after a space.
        return text(chance(60) ? std::string(word(shortWords)) +
                                     (chance(30) ? " " + std::string(word(shortWords)) : "")
                               : "");
    // Other types stay blank and use no draw.
    default:
        return cell;
    }
}

// Builds one cell per column, in the column order the generator was made with. storeStamp and
// bindRecord rely on cells[i] belonging to column i.
std::vector<Cell> StampGenerator::next(std::int64_t number)
{
    std::vector<Cell> cells;
    cells.reserve(columns_.size());
    for (const dbase::FieldSpec& column : columns_)
        cells.push_back(valueOf(column, number));
    return cells;
}

void storeStamp(dbase::Table& target, const std::vector<dbase::FieldSpec>& columns,
                const std::vector<Cell>& cells)
{
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Cell& cell = cells[i];
        if (cell.blank)
            continue; // a new record starts blank
        // Numeric and Float go in as numbers, Binary and General as blobs, and any other type as a
        // string.
        switch (columns[i].type) {
        case dbase::FieldType::Numeric:
        case dbase::FieldType::Float:
            target.setNumber(i, cell.number);
            break;
        case dbase::FieldType::Binary:
        case dbase::FieldType::General:
            target.setBlob(i, cell.text);
            break;
        default:
            target.setString(i, cell.text);
        }
    }
}

void appendStamps(dbase::Table& target, const std::vector<dbase::FieldSpec>& columns, std::int64_t count,
                  std::uint64_t seed)
{
    constexpr std::int64_t perBatch = 10000;
    StampGenerator generator(columns, seed);
    // The inner loop advances n, so each outer round only opens a new batch. For 25,000 records
    // the batches cover 1–10,000, 10,001–20,000 and 20,001–25,000, and a count of 0 opens none.
    for (std::int64_t n = 1; n <= count;) {
        dbase::TableBatch batch(target);
        for (const std::int64_t end = std::min(count, n + perBatch - 1); n <= end; ++n) {
            target.append();
            storeStamp(target, columns, generator.next(n));
            target.post();
        }
        // Each batch is ended before the next round creates a new one.
        batch.end();
    }
}

} // namespace bench
