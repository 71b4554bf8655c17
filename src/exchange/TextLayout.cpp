/*
 * Checks a delimited-text layout before a file is written or read with it, builds the
 * comma-separated layout, and gives the separator and delimiter as the single bytes the parser
 * compares. separatorByte and delimiterByte take the first byte of the Windows-1252 encoding, so
 * they hold only once problem() has come back empty. The shared program-wide ExchangeSettings
 * lives here too.
 */
#include "TextLayout.h"

namespace exchange {

namespace {

// CR and LF end a record and 0x03 opens and closes a memo in TextParser, so a separator or
// delimiter equal to one of them would make lines unreadable.
bool breaksLines(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x03);
}

} // namespace

QString TextLayout::problem() const
{
    if (columns.isEmpty())
        return QStringLiteral("No fields were chosen.");
    if (separator.isNull())
        return QStringLiteral("No field separator was entered.");
    if (breaksLines(separator) || breaksLines(delimiter))
        return QStringLiteral("Line breaks and the memo marker cannot separate or delimit fields.");
    // A null separator was already refused, so equal values here are the same real character.
    if (separator == delimiter)
        return QStringLiteral("The field separator and the field delimiter must differ.");
    for (const QChar c : {separator, delimiter}) {
        // The parser compares single bytes, and a non-ASCII character takes two or more bytes in
        // UTF-8.
        if (!c.isNull() && encoding == TextEncoding::Utf8 && c.unicode() >= 0x80)
            return QStringLiteral("In a UTF-8 file the field separator and delimiter must be plain ASCII "
                                  "characters, not \"%1\".")
                .arg(c);
        if (!c.isNull() && codec::encodeCharacter(c, encoding).empty())
            return QStringLiteral("Windows-1252 cannot hold the character \"%1\": choose another character "
                                  "or UTF-8.")
                .arg(c);
    }
    return {};
}

TextLayout TextLayout::csv(QList<int> columns, TextEncoding encoding)
{
    return {std::move(columns), QLatin1Char(','), QLatin1Char('"'), encoding};
}

char TextLayout::separatorByte() const
{
    // Because UTF-8 layouts keep to ASCII, the Windows-1252 byte is also the UTF-8 byte, so one
    // encoding serves both.
    return separator.isNull() ? '\0' : codec::encodeCharacter(separator, TextEncoding::Windows1252).front();
}

char TextLayout::delimiterByte() const
{
    return delimiter.isNull() ? '\0' : codec::encodeCharacter(delimiter, TextEncoding::Windows1252).front();
}

ExchangeSettings& ExchangeSettings::program()
{
    // Built on the first call; every caller then shares and edits this one instance.
    static ExchangeSettings settings;
    return settings;
}

} // namespace exchange
