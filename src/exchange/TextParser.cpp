/*
 * Splits a file's bytes into records of byte-string values, one record per call to next(), keeping
 * between calls the read position m_at and the current line number. next() fills each value
 * through readValue, which chooses delimited, memo or plain reading; delimited values and memos
 * may cross line breaks and count them with countLineBreak, while takeLineBreak consumes the break
 * that ends a record. The value strings are kept across records so their storage is reused.
 * m_problem is set when the file ends inside a value or memo, and the record is still returned.
 */
#include "TextParser.h"

namespace exchange {

namespace {

constexpr char memoMarker = '\x03';

} // namespace

TextParser::TextParser(std::string_view bytes, Options options)
    : m_bytes(bytes), m_options(std::move(options))
{}

bool TextParser::next()
{
    m_problem.clear();
    m_used = 0;
    if (m_at >= m_bytes.size()) {
        m_values.clear();
        return false;
    }
    // Kept apart from m_currentLine because a delimited value or memo may move it on before the
    // record ends.
    m_line = m_currentLine;
    for (std::size_t place = 0;; ++place) {
        // m_used counts the values filled so far; a new slot is added only when every kept one is
        // in use.
        if (m_used == m_values.size())
            m_values.emplace_back();
        std::string& value = m_values[m_used++];
        value.clear();
        readValue(place, value);
        // The end of the file ends the last record without a line break.
        if (m_at >= m_bytes.size())
            break;
        const char c = m_bytes[m_at];
        if (c == m_options.separator) {
            ++m_at;
            continue;
        }
        // The readers stop only at a separator, a line break or the end, so this byte is CR or LF.
        takeLineBreak();
        break;
    }
    // Drops slots left over from a longer earlier record: after a five-value record, a three-value
    // one keeps three.
    m_values.resize(m_used);
    return true;
}

void TextParser::readValue(std::size_t place, std::string& value)
{
    // Places past the end of memoAt are never memo fields.
    const bool memo = m_options.memoMarkers && place < m_options.memoAt.size() && m_options.memoAt[place];
    if (m_options.delimiter != '\0') {
        // Looks past spaces and tabs without consuming them; when no delimiter follows, m_at stays
        // put and the blanks belong to the plain value. A tab separator stops the look.
        std::size_t look = m_at;
        while (look < m_bytes.size() && m_bytes[look] != m_options.separator &&
               (m_bytes[look] == ' ' || m_bytes[look] == '\t'))
            ++look;
        if (look < m_bytes.size() && m_bytes[look] == m_options.delimiter) {
            m_at = look + 1;
            readDelimited(memo, value);
            return;
        }
    }
    if (memo && m_at < m_bytes.size() && m_bytes[m_at] == memoMarker) {
        ++m_at;
        readMemo(false, value);
    }
    // Whatever follows a closing memo marker, up to the separator or line break, is appended to
    // the memo's value.
    readPlain(value);
}

void TextParser::readPlain(std::string& value)
{
    const std::size_t start = m_at;
    while (m_at < m_bytes.size()) {
        const char c = m_bytes[m_at];
        if (c == m_options.separator || c == '\r' || c == '\n')
            break;
        ++m_at;
    }
    value.append(m_bytes.substr(start, m_at - start));
}

bool TextParser::atFieldEnd(std::size_t at) const
{
    if (at >= m_bytes.size())
        return true;
    const char c = m_bytes[at];
    return c == m_options.separator || c == '\r' || c == '\n';
}

void TextParser::readDelimited(bool memo, std::string& value)
{
    const char delimiter = m_options.delimiter;
    if (memo && m_at < m_bytes.size() && m_bytes[m_at] == memoMarker) {
        ++m_at;
        readMemo(true, value);
        // The delimiter that closes a delimited memo is skipped; any bytes after it up to the
        // field's end still join the value.
        if (m_problem.isEmpty() && m_at < m_bytes.size() && m_bytes[m_at] == delimiter)
            ++m_at;
        readPlain(value);
        return;
    }
    const int firstLine = m_currentLine;
    while (m_at < m_bytes.size()) {
        const char c = m_bytes[m_at];
        if (c == delimiter) {
            // A doubled delimiter stands for one: "a""b" gives a"b.
            if (m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == delimiter) {
                value += delimiter;
                m_at += 2;
                continue;
            }
            // A delimiter closes the value only when a separator, line break or the end follows;
            // otherwise it falls through and is kept as a byte of the value.
            if (atFieldEnd(m_at + 1)) {
                ++m_at;
                return;
            }
            // A delimiter inside the value that its writer did not double.
        } else if (c == '\n' || c == '\r') {
            // The break stays in the value but advances the line count so later messages and
            // line() stay right.
            countLineBreak();
        }
        value += c;
        ++m_at;
    }
    m_problem = QStringLiteral("the file ends inside a value that begins on line %1").arg(firstLine);
}

void TextParser::readMemo(bool delimited, std::string& value)
{
    const char delimiter = m_options.delimiter;
    const int firstLine = m_currentLine;
    while (m_at < m_bytes.size()) {
        const char c = m_bytes[m_at];
        const bool doubled = m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == c;
        if (c == memoMarker) {
            if (!doubled) {
                ++m_at;
                return;
            }
            value += c;
            m_at += 2;
            continue;
        }
        // A single delimiter inside a delimited memo is kept as it is; only a doubled one is
        // collapsed.
        if (delimited && c == delimiter && doubled) {
            value += c;
            m_at += 2;
            continue;
        }
        if (c == '\n' || c == '\r')
            countLineBreak();
        value += c;
        ++m_at;
    }
    m_problem = QStringLiteral("the file ends inside a memo that begins on line %1").arg(firstLine);
}

// Counts the line break at the current byte: CR LF once, at its LF.
void TextParser::countLineBreak()
{
    const char c = m_bytes[m_at];
    if (c == '\n' || m_at + 1 >= m_bytes.size() || m_bytes[m_at + 1] != '\n')
        ++m_currentLine;
}

void TextParser::takeLineBreak()
{
    // CR LF is consumed as one break and counted once.
    if (m_bytes[m_at] == '\r' && m_at + 1 < m_bytes.size() && m_bytes[m_at + 1] == '\n')
        ++m_at;
    ++m_at;
    ++m_currentLine;
}

} // namespace exchange
