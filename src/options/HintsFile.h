#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// "hints.txt" of the program folder: the number of tips on the first line, then each tip k under its
// heading line "[k]"; a tip's text ends at the next line that begins with "[" or at the end of the file.
// Text before the first heading is ignored. Windows-1252 text.
namespace hints {

inline const QString FileName = QStringLiteral("hints.txt");

// The number of tips the first line announces: 0 when it is not a whole number; nothing when the file
// cannot be opened.
std::optional<int> ReadTipCount(const QString& path);

struct TipLookup
{
    bool opened = false;
    bool found = false;
    QStringList lines; // the tip's text when found
};

// The tip under the heading "[" + the smaller of count and number + "]", matched as the whole line.
TipLookup ReadTip(const QString& path, int count, int number);

// The tip shown first: one of 1 … count - 1 (1 when count is 1 or 2), drawn by the caller's number
// generator; 0 when there are no tips.
int FirstTip(int count, int randomValue);

} // namespace hints
