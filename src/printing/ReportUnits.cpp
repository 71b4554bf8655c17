/*
 * Converts typed measurement texts to numbers and back using the current locale's decimal
 * separator. It also maps page-size choices and field kinds to paper codes, shown sizes and
 * default widths. Inches are the base unit, and CentimetresPerInch scales sizes into centimetres
 * wherever the caller asks for them.
 */
#include "ReportUnits.h"

#include "store/NumberText.h"

#include <cmath>
#include <QLocale>

namespace printing {

QChar DecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // A locale whose decimal point is empty falls back to '.'.
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QString NormaliseNumberText(const QString& text)
{
    const QChar separator = DecimalSeparator();
    QString result;
    bool separatorTaken = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            result.prepend(c);
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',') || c == separator) {
            if (!separatorTaken)
                result.prepend(separator);
            separatorTaken = true;
        }
    }
    if (result.startsWith(separator))
        result.prepend(QLatin1Char('0'));
    return result;
}

double ParseNumberText(const QString& text)
{
    // Measurements are never negative: a minus sign is not a digit and does not count.
    return std::abs(store::parseLenientNumber(text, DecimalSeparator()));
}

int ParseWholeNumberText(const QString& text)
{
    QLocale locale;
    QString digits = text.trimmed();
    digits.remove(locale.groupSeparator());
    bool ok = false;
    // toInt rejects any leftover character, so "12.5" or "3 cm" give 0, while "1,234" in a locale
    // grouping with ',' gives 1234.
    const int value = digits.toInt(&ok);
    return ok ? value : 0;
}

QString GeneralNumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // 'g' with 15 digits drops trailing zeros: 11 prints as "11" and 21 / 2.54 as
    // "8.26771653543307".
    return locale.toString(value, 'g', 15);
}

Paper PaperOf(int pageSizeOption)
{
    switch (pageSizeOption) {
    case 1:
        return {5, {8.5, 14}};
    case 2:
        return {9, {21 / CentimetresPerInch, 29.7 / CentimetresPerInch}};
    case 3:
        return {20, {4.125, 9.5}};
    case 4:
        return {CustomPaperCode, {}};
    default:
        return {1, {8.5, 11}};
    }
}

QSizeF ShownPageSize(int pageSizeOption, bool centimetres)
{
    const double factor = centimetres ? CentimetresPerInch : 1.0;
    switch (pageSizeOption) {
    case 1:
        return QSizeF(8.5, 14) * factor;
    case 2:
        return centimetres ? QSizeF(21, 29.7) : QSizeF(21, 29.7) / CentimetresPerInch;
    case 3:
        // The envelope is shown wide, 9.5 by 4.125, while PaperOf gives it the other way round,
        // 4.125 by 9.5.
        return QSizeF(9.5, 4.125) * factor;
    default:
        return QSizeF(8.5, 11) * factor;
    }
}

double DefaultFieldWidth(FieldKind kind, bool floating)
{
    switch (kind) {
    case FieldKind::Picture:
        return 4;
    case FieldKind::Memo:
        return 3;
    case FieldKind::Numeric:
        return floating ? 1.5 : 2;
    case FieldKind::Date:
        return 1;
    case FieldKind::Text:
        break;
    }
    return 2;
}

int DefaultEntryWidth(FieldKind kind, bool floating, bool centimetres)
{
    const double width = DefaultFieldWidth(kind, floating) * (centimetres ? CentimetresPerInch : 1.0);
    // A floating-point numeric field in centimetres: 1.5 × 2.54 = 3.81, times 100 rounds to 381.
    return static_cast<int>(std::lround(width * 100));
}

} // namespace printing
