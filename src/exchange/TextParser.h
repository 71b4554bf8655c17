#pragma once

#include <cstddef>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

// Reads the records of a delimited text file, one line each, value by value, as bytes of the file.
//
// A value that begins with the delimiter (blanks before it aside) runs to the next delimiter that is
// followed by the separator, a line break or the end of the file; a doubled delimiter inside is one, and
// line breaks inside are part of the value. Any other value runs to the separator or the line break. With
// memo markers, a memo field's value that begins with 0x03 runs to the next single 0x03 (a doubled one
// inside is one 0x03), whatever lies between. A line break (CR LF, LF or CR) outside a value ends the
// record, however many values it had; the last line needs none.
class TextParser
{
public:
    struct Options
    {
        char separator = '\t';
        char delimiter = '\0';    // none
        bool memoMarkers = true;  // delimited text; not in comma-separated values
        std::vector<bool> memoAt; // by the value's place in the line
    };

    TextParser(std::string_view bytes, Options options);

    // Reads the next record; false at the end of the file.
    bool next();
    const std::vector<std::string>& values() const { return m_values; }
    // The same, to take values from (by swapping): the next record reuses whatever is left in them.
    std::vector<std::string>& values() { return m_values; }
    // The line the record begins on, counted from 1.
    int line() const { return m_line; }
    // Why the record is broken (the file ended inside a value); empty when it is whole.
    const QString& problem() const { return m_problem; }

private:
    void readValue(std::size_t place, std::string& value);
    void readPlain(std::string& value);
    void readDelimited(bool memo, std::string& value);
    void readMemo(bool delimited, std::string& value);
    void takeLineBreak();
    void countLineBreak();
    bool atFieldEnd(std::size_t at) const;

    std::string_view m_bytes;
    Options m_options;
    std::size_t m_at = 0;
    int m_currentLine = 1;
    int m_line = 1;
    std::vector<std::string> m_values;
    std::size_t m_used = 0;
    QString m_problem;
};

} // namespace exchange
