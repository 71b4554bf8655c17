/*
 * Converts dates and numbers between table values and the text of exchange files, and memos
 * between their stored form and their form in a file. Dates are written as zero-padded numbers
 * joined by a separator; parseDate splits the text into digit groups, orders them by the format
 * and by the width of the first group, and widens two-digit years against the current year.
 * parseNumber removes the grouping marks, keeps one decimal mark and hands the rest to
 * std::from_chars. memoText and storedMemo both rewrite every line break as CR LF and differ only
 * in the break after the last line.
 */
#include "ValueText.h"

#include "settings/FieldTexts.h"

#include <charconv>
#include <ctime>
#include <initializer_list>
#include <utility>
#include <vector>

namespace exchange::value {

namespace {

void appendNumber(std::string& out, int value, int digits)
{
    char text[16];
    int length = 0;
    // Writes the digits lowest first and pads with zeros up to digits, never cutting: (7, 2) gives
    // "07", (2024, 2) gives "2024".
    do {
        text[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 || length < digits);
    // Copies the reversed digits back in reading order.
    while (length > 0)
        out += text[--length];
}

// A number of each pair (value, digits), the separator between them.
void appendJoined(std::string& out, std::initializer_list<std::pair<int, int>> numbers, char separator)
{
    bool first = true;
    for (const auto& [value, digits] : numbers) {
        if (!first)
            out += separator;
        appendNumber(out, value, digits);
        first = false;
    }
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

int currentYear()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // localtime_r is the POSIX form that fills the caller's struct; tm_year counts years from
    // 1900.
    localtime_r(&now, &parts);
    return parts.tm_year + 1900;
}

// A two-digit year in the hundred years that end with this one.
int fullYear(int year, std::size_t digits)
{
    // A year of three or four digits is taken as written.
    if (digits > 2)
        return year;
    const int now = currentYear();
    int full = now / 100 * 100 + year;
    // If the current year were 2050, 49 gives 2049 and 51 gives 2051, which is later than 2050 and
    // so becomes 1951.
    if (full > now)
        full -= 100;
    return full;
}

} // namespace

std::string dateText(const dbase::Date& date, int format)
{
    if (date.isBlank())
        return {};
    std::string out;
    switch (format) {
    case settings::DayMonthYear:
        appendJoined(out, {{date.day, 2}, {date.month, 2}, {date.year, 4}}, '/');
        break;
    case settings::YearMonthDay:
        appendJoined(out, {{date.year, 4}, {date.month, 2}, {date.day, 2}}, '/');
        break;
    case settings::YearOnly:
        appendNumber(out, date.year, 4);
        break;
    // Any other format value is written month first.
    default:
        appendJoined(out, {{date.month, 2}, {date.day, 2}, {date.year, 4}}, '/');
        break;
    }
    return out;
}

std::string isoDateText(const dbase::Date& date)
{
    if (date.isBlank())
        return {};
    std::string out;
    appendJoined(out, {{date.year, 4}, {date.month, 2}, {date.day, 2}}, '-');
    return out;
}

std::optional<dbase::Date> parseDate(std::string_view text, int format)
{
    text = trimmed(text);
    // An empty field reads as the blank date, not as a failure.
    if (text.empty())
        return dbase::Date{};
    struct Part
    {
        int value;
        std::size_t digits;
    };
    std::vector<Part> parts;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        int value = 0;
        // A part takes at most four digits, so "20240" stops after 2024 and then fails because '0'
        // is no separator.
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - at < 4) {
            value = value * 10 + (text[end] - '0');
            ++end;
        }
        if (end == at)
            return std::nullopt;
        parts.push_back({value, end - at});
        at = end;
        if (at == text.size())
            break;
        const char separator = text[at];
        // The three separators may be mixed within one text.
        if (separator != '/' && separator != '-' && separator != '.')
            return std::nullopt;
        // A text that ends with a separator is refused.
        if (++at == text.size())
            return std::nullopt;
    }
    dbase::Date date;
    if (parts.size() == 1 && format == settings::YearOnly) {
        date = {fullYear(parts[0].value, parts[0].digits), 1, 1};
    } else if (parts.size() != 3) {
        return std::nullopt;
    } else if (parts[0].digits == 4 || format == settings::YearMonthDay) {
        date = {fullYear(parts[0].value, parts[0].digits), parts[1].value, parts[2].value};
    } else if (format == settings::DayMonthYear) {
        date = {fullYear(parts[2].value, parts[2].digits), parts[1].value, parts[0].value};
    } else {
        date = {fullYear(parts[2].value, parts[2].digits), parts[0].value, parts[1].value};
    }
    // The parts are only placed here; the Date's own check decides which combinations are kept.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<double> parseNumber(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    std::string digits;
    digits.reserve(text.size());
    std::size_t at = 0;
    // The plus sign is dropped because std::from_chars does not accept a leading '+'.
    if (text[0] == '-' || text[0] == '+') {
        if (text[0] == '-')
            digits += '-';
        ++at;
    }
    int points = 0;
    int commas = 0;
    std::size_t lastPoint = std::string::npos;
    std::size_t lastComma = std::string::npos;
    bool anyDigit = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            digits += c;
            anyDigit = true;
        } else if (c == '.') {
            ++points;
            // Positions are taken in digits, not in text, so they match the indexes of the
            // rebuilding loop below.
            lastPoint = digits.size();
            digits += c;
        } else if (c == ',') {
            ++commas;
            lastComma = digits.size();
            digits += c;
        } else if ((c == ' ' || c == '\'') && anyDigit && at + 1 < text.size() && text[at + 1] >= '0' &&
                   text[at + 1] <= '9') {
            continue; // a group of thousands
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Which mark is the decimal point: the rightmost when both occur (it may occur once only), else the
    // only one that occurs once; the others group thousands.
    std::size_t decimalAt = std::string::npos;
    // "1.234,5" has its comma last and gives 1234.5; "1,2.3.4" has its point last but two points
    // and is refused.
    if (points > 0 && commas > 0) {
        const bool pointLast = lastPoint > lastComma;
        if ((pointLast ? points : commas) > 1)
            return std::nullopt;
        decimalAt = pointLast ? lastPoint : lastComma;
    } else if (points == 1) {
        decimalAt = lastPoint;
    } else if (commas == 1) {
        decimalAt = lastComma;
    }
    std::string plain;
    plain.reserve(digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i == decimalAt)
            plain += '.';
        else if (digits[i] != '.' && digits[i] != ',')
            plain += digits[i];
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // The whole rebuilt text must be read, or the number is refused.
    if (error != std::errc() || end != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

namespace {

// The text with every line break as CR LF.
std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            out += c;
            continue;
        }
        // CR, LF and CR LF each become one CR LF, so "a\n\rb" holds two breaks.
        out += "\r\n";
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

} // namespace

std::string memoText(std::string_view stored)
{
    std::string text = withCrLf(stored);
    // Only the final CR LF is removed: "a\r\nb\r\n" gives "a\r\nb".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    return text;
}

std::string storedMemo(std::string_view text)
{
    // The empty text stays empty instead of becoming a lone CR LF.
    if (text.empty())
        return {};
    // "a\nb" is stored as "a\r\nb\r\n", and "a\n" as "a\r\n\r\n", an empty last line that memoText
    // turns back into "a\r\n".
    return withCrLf(text) + "\r\n";
}

} // namespace exchange::value
