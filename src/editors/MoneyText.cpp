/*
 * Turns money values into text and back, with the separators passed in and no state kept.
 * formatPicture splits a picture format into sections and picks the one for the value's sign.
 * parseSection takes that section apart into placeholders and literal text, and formatSection
 * writes the digits. readMoneyText reads loosely, keeping only digits and the decimal separator,
 * as an edited field holds them. readWholeMoneyText reads strictly and gives nothing back for any
 * text that is not plainly a number.
 */
#include "MoneyText.h"

#include <algorithm>
#include <cmath>
#include <QStringList>

namespace editors {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Splits on ';' outside quotes and keeps the quote characters, since parseSection needs them to
// tell literal text. The list starts with one section, so an empty picture gives one empty section
// and sections[0] always exists.
QStringList splitSections(const QString& picture)
{
    QStringList sections(QString{});
    QChar quote;
    for (QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// One section of a picture format taken apart.
struct Section
{
    QString prefix;
    QString suffix;
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalPlaces = 0;
    bool thousands = false;
    bool hasPlaceholder = false;
};

// Literal text before the first placeholder becomes the prefix, and literal text after it the
// suffix. Integer '#' places before the first '0' are not counted: "#,##0.00" gives integerZeros
// 1, decimalPlaces 2, decimalZeros 2 and thousands set. decimalZeros is the place of the last '0'
// after the point, so "0.0#" gives 1 of 2 places.
Section parseSection(const QString& text)
{
    Section section;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : text) {
        QString& literal = section.hasPlaceholder ? section.suffix : section.prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal.append(c);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (isPlaceholder(c)) {
            section.hasPlaceholder = true;
            if (afterPoint) {
                ++section.decimalPlaces;
                if (c == QLatin1Char('0'))
                    section.decimalZeros = section.decimalPlaces;
            } else if (c == QLatin1Char('0') || section.integerZeros > 0) {
                ++section.integerZeros;
            }
        } else if (c == QLatin1Char('.')) {
            afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            section.thousands = true;
        } else {
            literal.append(c);
        }
    }
    return section;
}

// A separator goes before each digit that leaves a multiple of three digits to its right:
// "1234567" becomes "1,234,567".
QString groupThousands(const QString& digits, QChar separator)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(separator);
        grouped.append(digits.at(i));
    }
    return grouped;
}

// Trailing fraction zeros beyond decimalZeros are dropped, so 1.5 with "0.0#" goes from "1.50" to
// "1.5". A lone "0" integer is dropped when no '0' place asks for it, so 0.5 with "#.##" gives
// ".5". The decimal separator is written only when a fraction is left.
QString formatSection(double magnitude, const Section& section, NumberSeparators separators)
{
    if (!section.hasPlaceholder)
        return section.prefix;
    const QString fixed = QString::number(magnitude, 'f', section.decimalPlaces);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    while (fraction.size() > section.decimalZeros && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (integer == QLatin1String("0") && section.integerZeros == 0)
        integer.clear();
    integer = integer.rightJustified(section.integerZeros, QLatin1Char('0'));
    if (section.thousands)
        integer = groupThousands(integer, separators.thousands);
    QString number = integer;
    if (!fraction.isEmpty())
        number += separators.decimal + fraction;
    return section.prefix + number + section.suffix;
}

// Tells whether the value shows as all zeros at that many places, so that -0.001 with "0.00" is
// written "0.00" and not "-0.00".
bool roundsToZero(double magnitude, int decimalPlaces)
{
    return std::round(magnitude * std::pow(10.0, decimalPlaces)) == 0.0;
}

} // namespace

bool looksNegative(const QString& text)
{
    return text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('('));
}

// Walks from the right, so when both separators are one character the rightmost is the one kept as
// the point: with '.' for both, "1.234.50" keeps "1234.50". With separate characters every decimal
// separator is kept, and two of them read as no number. Other characters drop out: with ',' as
// decimal, "1.234,50" reads 1234.5.
std::optional<double> readMoneyText(const QString& text, NumberSeparators separators)
{
    const bool onlyRightmostDecimal = separators.decimal == separators.thousands;
    bool decimalKept = false;
    QString kept;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (isAsciiDigit(c)) {
            kept.prepend(c);
        } else if (c == separators.decimal && !(onlyRightmostDecimal && decimalKept)) {
            kept.prepend(QLatin1Char('.'));
            decimalKept = true;
        }
    }
    if (kept.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = kept.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return looksNegative(text) ? -value : value;
}

// The sign is taken off first, so "-" alone leaves nothing and gives nothing back. With separate
// characters, the first decimal separator splits the text, and a second one lands in the fraction
// and fails its digit test.
std::optional<double> readWholeMoneyText(const QString& text, NumberSeparators separators)
{
    QString number = text.trimmed();
    bool negative = false;
    if (number.startsWith(QLatin1Char('(')) && number.endsWith(QLatin1Char(')'))) {
        negative = true;
        number = number.mid(1, number.size() - 2).trimmed();
    } else if (number.startsWith(QLatin1Char('-'))) {
        negative = true;
        number = number.mid(1).trimmed();
    }
    // One character for both separators: the rightmost one is the decimal point, as typing reads it.
    const qsizetype point = separators.decimal == separators.thousands
                                ? number.lastIndexOf(separators.decimal)
                                : number.indexOf(separators.decimal);
    const QString whole = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (!std::all_of(fraction.begin(), fraction.end(), isAsciiDigit))
        return std::nullopt;
    // The whole part: digits, or groups of three after a first group of one to three.
    const QStringList groups = whole.split(separators.thousands);
    // A single group may have any length, even none, so ".5" reads 0.5. With ',' grouping, "1,234"
    // passes and "12,50" fails on its two-digit second group.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString& group = groups.at(i);
        const bool sized = groups.size() == 1 ? true
                           : i == 0           ? group.size() >= 1 && group.size() <= 3
                                              : group.size() == 3;
        if (!sized || !std::all_of(group.begin(), group.end(), isAsciiDigit))
            return std::nullopt;
    }
    bool ok = false;
    const double value = (groups.join(QString()) + QLatin1Char('.') + fraction).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -value : value;
}

// The negative section shows the magnitude with no sign of its own. The zero section is used only
// for a value exactly 0. An empty first section writes the value in general form with up to 15
// significant digits. With the default ",0.00", -1234.5 gives "-1,234.50".
QString formatPicture(double value, const QString& picture, NumberSeparators separators)
{
    const QStringList sections = splitSections(picture);
    const double magnitude = std::fabs(value);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return formatSection(magnitude, parseSection(sections[1]), separators);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return formatSection(0, parseSection(sections[2]), separators);
    if (sections[0].isEmpty()) {
        QString general = QString::number(value, 'g', 15);
        return general.replace(QLatin1Char('.'), separators.decimal);
    }
    const Section section = parseSection(sections[0]);
    const bool minus = value < 0 && section.hasPlaceholder && !roundsToZero(magnitude, section.decimalPlaces);
    return (minus ? QStringLiteral("-") : QString()) + formatSection(magnitude, section, separators);
}

} // namespace editors
