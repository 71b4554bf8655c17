// Random records through every file kind and option, into an empty database, and back equal.
#include "exchange/TableExchange.h"
#include "exchange/TextExport.h"
#include "exchange/TextImport.h"
#include "ExchangeFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

using exchange::TextEncoding;

struct Combination
{
    const char* name;
    char separator;
    char delimiter; // 0: none
    TextEncoding encoding;
    bool csv;
};

const Combination combinations[] = {
    {"tab, no delimiter, 1252", '\t', 0, TextEncoding::Windows1252, false},
    {"tab, quotes, 1252", '\t', '"', TextEncoding::Windows1252, false},
    {"tab, quotes, UTF-8", '\t', '"', TextEncoding::Utf8, false},
    {"comma, no delimiter, UTF-8", ',', 0, TextEncoding::Utf8, false},
    {"comma, quotes, 1252", ',', '"', TextEncoding::Windows1252, false},
    {"comma, apostrophes, UTF-8", ',', '\'', TextEncoding::Utf8, false},
    {"semicolon, no delimiter, 1252", ';', 0, TextEncoding::Windows1252, false},
    {"semicolon, quotes, UTF-8", ';', '"', TextEncoding::Utf8, false},
    {"bar, hash, 1252", '|', '#', TextEncoding::Windows1252, false},
    {"section sign, quotes, 1252", '\xA7', '"', TextEncoding::Windows1252, false},
    {"tab, euro sign, 1252", '\t', '\x80', TextEncoding::Windows1252, false},
    {"csv, UTF-8", ',', '"', TextEncoding::Utf8, true},
    {"csv, 1252", ',', '"', TextEncoding::Windows1252, true},
};

// Makes stamp records whose values hold everything a file can trip over: quotes, separators, tabs,
// accented letters, the euro sign, 0x03, line breaks in memos, empty values and long memo lines.
class RandomStamps
{
public:
    RandomStamps(unsigned seed, std::string forbidden) : m_random(seed), m_forbidden(std::move(forbidden)) {}

    void fill(ExchangeDatabase& database, int count)
    {
        dbase::Table& table = database.table();
        const std::vector<dbase::FieldDescriptor>& fields = table.fieldDescriptors();
        for (int record = 0; record < count; ++record) {
            table.append();
            for (std::size_t column = store::FirstFieldOffset; column < fields.size(); ++column) {
                const dbase::FieldDescriptor& field = fields[column];
                if (field.isBinary() || chance(4))
                    continue; // an empty value
                if (field.isMemo())
                    table.setMemoLines(column, memo());
                else if (field.isDate())
                    table.setDate(column, {between(1840, 2030), between(1, 12), between(1, 28)});
                else if (field.isNumeric())
                    table.setNumber(column, between(-99999, 9999999) / 100.0);
                else
                    table.setString(column, text(std::min<int>(field.length, 1 + between(0, 120))));
            }
            if (table.asString(column::description).empty())
                table.setString(column::description, "x");
            table.post();
        }
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int oneIn) { return between(1, oneIn) == 1; }

    std::string text(int length)
    {
        static const std::vector<std::string> pieces = {"a",
                                                        "Z",
                                                        "7",
                                                        " ",
                                                        "\"",
                                                        "'",
                                                        ",",
                                                        ";",
                                                        "\t",
                                                        "|",
                                                        "#",
                                                        "\xA7",
                                                        "\x80",
                                                        "\xE9",
                                                        "\xFC",
                                                        "\xDF",
                                                        "\x03",
                                                        "Penny",
                                                        "Black",
                                                        "\x80"
                                                        "5",
                                                        "\"\"",
                                                        ",\"",
                                                        "\t\""};
        std::string value;
        while (static_cast<int>(value.size()) < length) {
            const std::string& piece =
                pieces[static_cast<std::size_t>(between(0, static_cast<int>(pieces.size()) - 1))];
            if (piece.find_first_of(m_forbidden) == std::string::npos)
                value += piece;
        }
        value.resize(static_cast<std::size_t>(length));
        // The table keeps no trailing blanks, and a value of blanks alone is empty.
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        return value;
    }

    std::vector<std::string> memo()
    {
        std::vector<std::string> lines;
        const int count = between(1, 5);
        for (int i = 0; i < count; ++i)
            lines.push_back(chance(3) ? text(between(256, 700)) : text(between(0, 40)));
        if (lines.size() == 1 && lines.front().empty())
            lines.front() = "x";
        return lines;
    }

    std::mt19937 m_random;
    std::string m_forbidden;
};

void expectSameRecords(ExchangeDatabase& source, ExchangeDatabase& target, const QList<int>& columns)
{
    for (const int column : columns) {
        const std::vector<std::string> from = source.columnValues(column);
        const std::vector<std::string> to = target.columnValues(column);
        ASSERT_EQ(from.size(), to.size());
        for (std::size_t i = 0; i < from.size(); ++i)
            ASSERT_EQ(from[i], to[i]) << "column " << column << ", record " << i + 1;
    }
}

QList<int> shuffled(QList<int> columns, unsigned seed)
{
    std::mt19937 random(seed);
    std::shuffle(columns.begin(), columns.end(), random);
    return columns;
}

} // namespace

class RoundTrip : public testing::TestWithParam<Combination>
{
};

TEST_P(RoundTrip, EveryValueComesBackEqual)
{
    const Combination& combination = GetParam();
    const unsigned seed = static_cast<unsigned>(std::hash<std::string>()(combination.name));
    SCOPED_TRACE(testing::Message() << combination.name << ", seed " << seed);
    // Without a delimiter a one-line value cannot hold the separator; memos can, between their markers.
    const std::string forbidden =
        combination.delimiter ? std::string() : std::string(1, combination.separator);
    // Dates in every format but the year alone, which keeps the year only.
    ExchangeDatabase source({2, 1});
    RandomStamps(seed, forbidden).fill(source, 80);
    ExchangeDatabase target({2, 1});

    const exchange::ExchangeFields fields = source.fields();
    exchange::TextLayout layout;
    layout.columns = combination.csv ? fields.textColumns() : shuffled(fields.textColumns(), seed);
    layout.separator = QChar(
        static_cast<char16_t>(dbase::cp1252Character(static_cast<unsigned char>(combination.separator))));
    layout.delimiter = combination.delimiter ? QChar(static_cast<char16_t>(dbase::cp1252Character(
                                                   static_cast<unsigned char>(combination.delimiter))))
                                             : QChar();
    layout.encoding = combination.encoding;
    const QString path = source.file("records.txt");
    RecordedProgress progress;
    const exchange::ExportResult exported =
        exchange::ExportText(source.table(), {}, fields, {path, layout, combination.csv}, progress);
    ASSERT_TRUE(exported.failure.isEmpty()) << exported.failure.toStdString();
    EXPECT_EQ(exported.exported, 80);

    exchange::TableListNumbers numbers = target.numbers();
    const exchange::ImportReport report = exchange::ImportText(
        target.table(), target.fields(), {path, layout, combination.csv}, numbers, progress);
    EXPECT_TRUE(report.clean()) << report.summary().toStdString();
    EXPECT_EQ(report.imported, 80);
    expectSameRecords(source, target, fields.textColumns());
    std::vector<int> expectedNumbers(80);
    std::iota(expectedNumbers.begin(), expectedNumbers.end(), 2); // a new database's first number
    EXPECT_EQ(recordNumbers(target.table()), expectedNumbers);
}

INSTANTIATE_TEST_SUITE_P(EveryFileKind, RoundTrip, testing::ValuesIn(combinations),
                         [](const testing::TestParamInfo<Combination>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(TableRoundTrip, EveryColumnComesBackEqualWithNewNumbers)
{
    ExchangeDatabase source;
    RandomStamps(7, {}).fill(source, 80);
    dbase::Table& from = source.table();
    from.first();
    from.moveBy(3);
    from.edit();
    store::setColumnBlob(from, Database::picture, QByteArray("picture bytes\x00\x1F\xFF", 16));
    from.post();
    ExchangeDatabase target;
    target.appendStamps(2);

    RecordedProgress progress;
    const QString folder = exchange::tablefile::ExchangeFolder(source.session.folders.settings);
    ASSERT_TRUE(exchange::tablefile::MakeExchangeFolder(source.session.folders.settings));
    const exchange::ExportResult exported =
        exchange::tablefile::ExportTable(source.table(), {}, source.session.folders.program, folder,
                                         QStringLiteral("moved.dbf"), false, progress);
    ASSERT_TRUE(exported.failure.isEmpty()) << exported.failure.toStdString();
    EXPECT_EQ(exported.exported, 80);
    EXPECT_EQ(tableValues(folder, "moved.dbf"), recordValues(source.table()));
    EXPECT_EQ(tableNumbers(folder, "moved.dbf"), recordNumbers(source.table()));

    exchange::TableListNumbers numbers = target.numbers();
    const exchange::ImportReport report = exchange::tablefile::ImportTable(
        folder, QStringLiteral("MOVED.DBF"), target.table(), numbers, progress);
    EXPECT_TRUE(report.clean()) << report.summary().toStdString();
    EXPECT_EQ(report.imported, 80);
    std::vector<std::vector<std::string>> imported = recordValues(target.table());
    imported.erase(imported.begin(), imported.begin() + 2);
    std::vector<std::vector<std::string>> expected = recordValues(source.table());
    for (std::vector<std::string>& row : expected)
        row.front() = ""; // the filter mark is the new database's own
    for (std::vector<std::string>& row : imported)
        row.front() = "";
    EXPECT_EQ(imported, expected);
    const std::vector<int> numbersAfter = recordNumbers(target.table());
    std::vector<int> expectedNumbers(82);
    std::iota(expectedNumbers.begin(), expectedNumbers.end(), 2); // a new database's first number
    EXPECT_EQ(numbersAfter, expectedNumbers);
}
