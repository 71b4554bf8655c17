/*
 * Reads the tips file afresh on each call: either the announced count from its first line, or one
 * tip's lines found by its bracketed heading. It also turns a caller's random number into a
 * starting tip.
 */
#include "HintsFile.h"

#include "settings/TextFile.h"

#include <algorithm>

namespace hints {

std::optional<int> ReadTipCount(const QString& path)
{
    const std::optional<QStringList> lines = settings::ReadTextLines(path);
    if (!lines)
        return std::nullopt;
    bool isNumber = false;
    const int count = lines->value(0).trimmed().toInt(&isNumber);
    return isNumber && count > 0 ? count : 0;
}

TipLookup ReadTip(const QString& path, int count, int number)
{
    TipLookup tip;
    const std::optional<QStringList> lines = settings::ReadTextLines(path);
    if (!lines)
        return tip;
    tip.opened = true;
    // A number beyond count reads the last tip instead.
    const QString heading = QStringLiteral("[%1]").arg(std::min(count, number));
    qsizetype line = 1; // past the count
    while (line < lines->size() && lines->at(line) != heading)
        ++line;
    if (line == lines->size())
        return tip;
    tip.found = true;
    for (++line; line < lines->size() && !lines->at(line).startsWith(QLatin1Char('[')); ++line)
        tip.lines.append(lines->at(line));
    return tip;
}

int FirstTip(int count, int randomValue)
{
    if (count <= 0)
        return 0;
    const int choices = std::max(1, count - 1);
    // For example, count 5 and randomValue -7 give -7 % 4 = -3, so tip 4; the result stays within
    // 1 … count - 1.
    return std::abs(randomValue % choices) + 1;
}

} // namespace hints
