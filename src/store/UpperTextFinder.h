#pragma once

#include <array>
#include <QString>
#include <string>
#include <string_view>

namespace store {

// Finds an upper-cased text in Windows-1252 bytes as the upper-cased QString of those bytes would contain
// it (each character upper-cased as QString::toUpper does, so that a sharp s holds "SS"), without making a
// string: what a search runs over every text column and memo of every record.
class UpperTextFinder
{
public:
    explicit UpperTextFinder(const QString& upperText = {});

    // In a text column's stored bytes: its text ends at a NUL and has no trailing blanks.
    bool inColumn(std::string_view stored) const;
    // In text as it stands.
    bool in(std::string_view text) const;
    // Whether the text holds a line break, which a memo's lines do not hold as such.
    bool spansLines() const { return spansLines_; }

private:
    bool matchesAt(std::string_view text, std::size_t byte, std::size_t unit) const;
    bool startsMatch(std::string_view text, std::size_t byte) const;

    std::u16string wanted_;
    bool spansLines_ = false;
    // Each byte's character upper-cased, in UTF-16 units (at most a few).
    std::array<std::u16string, 256> forms_;
    // The bytes whose upper-cased form holds the first unit of the wanted text: a few at most, so that a
    // search jumps from one to the next with memchr.
    std::string starts_;
};

} // namespace store
