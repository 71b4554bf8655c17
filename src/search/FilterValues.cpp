/*
 * Turns filter text into the numbers searches compare: numbers through the locale's separators
 * into a double, and dates into day counts from the fixed origin.
 */
#include "FilterValues.h"

#include "store/NumberText.h"

#include <QRegularExpression>
#include <QStringList>

namespace search {

namespace {

// daysTo counts from here, so the day after the origin is 1 and 1 January 1900 is 2.
const QDate origin(1899, 12, 30);

// Two-digit years fall within the fifty years either side of this one.
int fullYear(int year, int digits)
{
    // Years of three or more digits are kept as written. One- and two-digit ones are placed at or
    // above the pivot: with a pivot of 1975, 30 gives 1930, which is below it, so 2030, while 80
    // gives 1980.
    if (digits > 2)
        return year;
    const int pivot = QDate::currentDate().year() - 50;
    int full = pivot / 100 * 100 + year;
    if (full < pivot)
        full += 100;
    return full;
}

} // namespace

double dayCount(const QDate& date)
{
    return date.isValid() ? static_cast<double>(origin.daysTo(date)) : 0.0;
}

double readFilterNumber(const QString& text, bool* ok)
{
    const store::NumberSeparators separators = store::LocaleNumberSeparators();
    QString plain = text.trimmed();
    // Where one character is both, only the rightmost one is the decimal point.
    const qsizetype point = separators.thousands == separators.decimal ? plain.lastIndexOf(separators.decimal)
                                                                       : plain.indexOf(separators.decimal);
    QString whole = point < 0 ? plain : plain.left(point);
    QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    whole.remove(separators.thousands);
    // In a locale with another decimal separator a point belongs to no number.
    const bool foreignPoint = separators.decimal != QLatin1Char('.') &&
                              (whole.contains(QLatin1Char('.')) || fraction.contains(QLatin1Char('.')));
    if (point >= 0)
        whole += QLatin1Char('.') + fraction;
    bool read = false;
    // Empty text is not a number; ".5" is, since the fraction is put back behind the point.
    const double value = whole.isEmpty() || foreignPoint ? 0.0 : whole.toDouble(&read);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

double readFilterDate(const QString& text, int dateFormat, bool* ok)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})\\s*$"));
    static const QRegularExpression yearOnly(QStringLiteral("^\\s*(\\d{4})\\s*$"));
    constexpr int yearOnlyFormat = 3;
    const QRegularExpressionMatch match = pattern.match(text);
    QDate date;
    // The year-only setting is tried first; if four digits alone do not match, the text is read as
    // a full date.
    if (const QRegularExpressionMatch year = yearOnly.match(text);
        dateFormat == yearOnlyFormat && year.hasMatch()) {
        date = QDate(year.captured(1).toInt(), 1, 1);
    } else if (match.hasMatch()) {
        const QStringList parts{match.captured(1), match.captured(2), match.captured(3)};
        int day = 0, month = 0, yearPart = 0;
        switch (dateFormat) {
        case 1:
            day = 0, month = 1, yearPart = 2;
            break;
        case 2:
            yearPart = 0, month = 1, day = 2;
            break;
        default:
            month = 0, day = 1, yearPart = 2;
            break;
        }
        const QString& year = parts[yearPart];
        // Day and month may have at most two digits and the year may not have three; a text that
        // fails this leaves the date invalid.
        if (parts[day].size() <= 2 && parts[month].size() <= 2 && year.size() != 3)
            date = QDate(fullYear(year.toInt(), static_cast<int>(year.size())), parts[month].toInt(),
                         parts[day].toInt());
    }
    if (ok)
        *ok = date.isValid();
    return dayCount(date.isValid() ? date : QDate(fullYear(1, 2), 1, 1));
}

} // namespace search
