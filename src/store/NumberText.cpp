/*
 * Reads the locale's number separators and parses numbers typed as free text.
 */
#include "NumberText.h"

#include <QLocale>

namespace store {

NumberSeparators LocaleNumberSeparators()
{
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString thousands = locale.groupSeparator();
    NumberSeparators separators;
    // A decimal point or group separator longer than one character keeps the struct's default.
    if (decimal.size() == 1)
        separators.decimal = decimal.at(0);
    if (thousands.size() == 1)
        separators.thousands = thousands.at(0);
    return separators;
}

double parseLenientNumber(const QString& text, QChar decimalSeparator)
{
    // Only this position counts as the decimal point. For "1,234.50" it is 5, the comma is dropped
    // and the digits read "1234.50". With no separator it is -1 and matches no index.
    const qsizetype point = text.lastIndexOf(decimalSeparator);
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit())
            digits += c;
        else if (i == point)
            digits += QLatin1Char('.');
    }
    bool ok = false;
    const double value = digits.toDouble(&ok);
    // Text without digits leaves an empty string, which fails to convert and gives 0.
    if (!ok)
        return 0.0;
    const QString trimmed = text.trimmed();
    // The sign is taken from the trimmed text, not from the digits: "-5" and "(5)" both give -5.
    const bool negative = trimmed.startsWith(QLatin1Char('-')) ||
                          (trimmed.startsWith(QLatin1Char('(')) && trimmed.endsWith(QLatin1Char(')')));
    return negative ? -value : value;
}

} // namespace store
