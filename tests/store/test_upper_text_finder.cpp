// The finder against what it stands for: the upper-cased QString of the stored text, searched with contains.
#include "store/ColumnValues.h"
#include "store/UpperTextFinder.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// A column's text as the record shows it, upper-cased one character at a time as QString::toUpper does it.
QString upperColumn(std::string bytes, bool column)
{
    if (column) {
        bytes = bytes.substr(0, bytes.find('\0'));
        bytes.erase(bytes.find_last_not_of(' ') + 1);
    }
    QString upper;
    for (const char byte : bytes)
        upper += store::fromTableText(std::string(1, byte)).toUpper();
    return upper;
}

struct Case
{
    const char* stored;
    const char* wanted;
    bool found;
};

TEST(UpperTextFinder, FindsWhatTheUpperCasedTextContains)
{
    const Case cases[] = {
        {"Harbour view      ", "HARBOUR", true},
        {"harbour view", "BOUR V", true},
        {"Stra\xdf"
         "e",
         "STRASSE", true}, // a sharp s is SS
        {"Stra\xdf"
         "e",
         "SSE", true}, // from its first S
        {"Stra\xdf"
         "e",
         "SE", true}, // and from its second
        {"Stra\xdf"
         "e",
         "ASE", false},
        {"\xff"
         "berg",
         "\x9f"
         "BERG",
         true}, // y with diaeresis has its capital in Windows-1252
        {"caf\xe9", "CAF\xc9", true},
        {"word   ", "WORD ", false}, // trailing blanks are no text
        {"two  words  ", "TWO  W", true},
        {"cut\0after", "AFTER", false}, // a NUL ends the text
        {"", "", true},
        {"anything", "", true},
        {"short", "SHORTER", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.wanted);
        const std::string stored = c.stored == std::string("cut") ? std::string("cut\0after", 9) : c.stored;
        const QString wanted = store::fromTableText(c.wanted);
        const store::UpperTextFinder finder(wanted);
        EXPECT_EQ(finder.inColumn(stored), c.found);
        EXPECT_EQ(finder.inColumn(stored), upperColumn(stored, true).contains(wanted));
    }
}

TEST(UpperTextFinder, AgreesWithTheUpperCasedTextOnRandomText)
{
    std::mt19937 random(1852);
    const std::string alphabet =
        std::string("aAbBsSyYzZ \xdf\xff\x9f\xb5\xe9\xc9\x80\x81", 20) + std::string(1, '\0');
    const auto pick = [&](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return text;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string stored = pick(std::uniform_int_distribution<std::size_t>(0, 24)(random));
        // Half the wanted texts are pieces of the text itself, so that many are found.
        const QString upper = upperColumn(stored, false);
        QString wanted =
            store::fromTableText(pick(std::uniform_int_distribution<std::size_t>(0, 4)(random))).toUpper();
        if (round % 2 && !upper.isEmpty()) {
            const auto from = std::uniform_int_distribution<qsizetype>(0, upper.size() - 1)(random);
            wanted = upper.mid(from, std::uniform_int_distribution<qsizetype>(1, 5)(random));
        }
        const store::UpperTextFinder finder(wanted);
        ASSERT_EQ(finder.in(stored), upper.contains(wanted)) << round;
        ASSERT_EQ(finder.inColumn(stored), upperColumn(stored, true).contains(wanted)) << round;
    }
}

} // namespace
