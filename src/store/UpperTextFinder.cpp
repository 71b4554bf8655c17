#include "UpperTextFinder.h"

#include "ColumnValues.h"

#include <cstdint>
#include <cstring>

namespace store {

namespace {

// A column's text: up to a NUL, without the blanks that pad it. Blanks are skipped eight at a time, as
// most of a wide column is padding.
std::string_view columnText(std::string_view stored)
{
    if (const void* nul = std::memchr(stored.data(), '\0', stored.size()))
        stored = stored.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - stored.data()));
    constexpr std::uint64_t blanks = 0x2020202020202020ull;
    std::size_t end = stored.size();
    for (std::uint64_t word = 0; end >= 8; end -= 8) {
        std::memcpy(&word, stored.data() + end - 8, 8);
        if (word != blanks)
            break;
    }
    while (end > 0 && stored[end - 1] == ' ')
        --end;
    return stored.substr(0, end);
}

} // namespace

UpperTextFinder::UpperTextFinder(const QString& upperText)
    : wanted_(reinterpret_cast<const char16_t*>(upperText.utf16()),
              static_cast<std::size_t>(upperText.size())),
      spansLines_(upperText.contains(QLatin1Char('\n')) || upperText.contains(QLatin1Char('\r')))
{
    for (std::size_t byte = 0; byte < forms_.size(); ++byte) {
        const QString form = fromTableText(std::string(1, static_cast<char>(byte))).toUpper();
        forms_[byte].assign(reinterpret_cast<const char16_t*>(form.utf16()),
                            static_cast<std::size_t>(form.size()));
        if (!wanted_.empty() && forms_[byte].find(wanted_.front()) != std::u16string::npos)
            starts_.push_back(static_cast<char>(byte));
    }
}

bool UpperTextFinder::inColumn(std::string_view stored) const
{
    return in(columnText(stored));
}

bool UpperTextFinder::in(std::string_view text) const
{
    if (wanted_.empty())
        return true;
    if (text.empty())
        return false;
    for (const char start : starts_)
        for (const char *at = text.data(), *end = text.data() + text.size();
             (at = static_cast<const char*>(std::memchr(at, start, static_cast<std::size_t>(end - at))));
             ++at)
            if (startsMatch(text, static_cast<std::size_t>(at - text.data())))
                return true;
    return false;
}

// Whether a match starts in the upper-cased form of the given byte.
bool UpperTextFinder::startsMatch(std::string_view text, std::size_t byte) const
{
    const std::u16string& form = forms_[static_cast<unsigned char>(text[byte])];
    for (std::size_t unit = 0; unit < form.size(); ++unit)
        if (form[unit] == wanted_.front() && matchesAt(text, byte, unit))
            return true;
    return false;
}

// Whether the wanted units follow in the upper-cased text from the given unit of the given byte's form on.
bool UpperTextFinder::matchesAt(std::string_view text, std::size_t byte, std::size_t unit) const
{
    std::size_t matched = 0;
    for (; byte < text.size(); ++byte, unit = 0) {
        const std::u16string& form = forms_[static_cast<unsigned char>(text[byte])];
        for (; unit < form.size(); ++unit) {
            if (form[unit] != wanted_[matched])
                return false;
            if (++matched == wanted_.size())
                return true;
        }
    }
    return false;
}

} // namespace store
