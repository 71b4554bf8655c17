#pragma once

#include "dbase/Date.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Dates and numbers as text files carry them.
namespace exchange::value {

// A date in a date format (settings::DateFormat) with "/" between its parts; the year alone for
// YearOnly. Empty for the blank date.
std::string dateText(const dbase::Date& date, int format);
// The ISO form "yyyy-mm-dd" spreadsheets read in every locale. Empty for the blank date.
std::string isoDateText(const dbase::Date& date);

// Reads a date written in the format. Day, month and year may be separated by "/", "-" or "."; a text
// whose first part has four digits is read year first whatever the format (so ISO dates always read); a
// two-digit year is taken in the hundred years that end with this one. The year-only format takes a year
// alone as 1 January of it. Empty text gives the blank date; nothing for a text that is no date.
std::optional<dbase::Date> parseDate(std::string_view text, int format);

// Reads a number: an optional sign, digits with at most one decimal point, which may be "." or ","; when
// both occur, or one occurs more than once, the others group thousands. Blanks and apostrophes are
// allowed between digits. Nothing for an empty text or one that is no number.
std::optional<double> parseNumber(std::string_view text);

// A memo's lines as one text, from the memo as stored: every line break (CR LF, LF or CR) becomes CR LF,
// and the one that ends the last line is left out (as the lines of Table::memoLines joined by CR LF).
std::string memoText(std::string_view stored);
// What a memo stores for a text: its lines, each ended by CR LF (as Table::setMemoLines stores the lines
// of the text, a text that ends with a line break having an empty last line); nothing for the empty text.
std::string storedMemo(std::string_view text);

} // namespace exchange::value
