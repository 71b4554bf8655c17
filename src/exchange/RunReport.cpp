/*
 * Collects what an import did and turns it into one text.
 */
#include "RunReport.h"

namespace exchange {

// Only the first MaxListed texts are kept, but the count grows with every call.
void ImportReport::refuse(const QString& text)
{
    if (refused.size() < MaxListed)
        refused.append(text);
    ++refusedCount;
}

void ImportReport::change(const QString& text)
{
    if (changed.size() < MaxListed)
        changed.append(text);
    ++changedCount;
}

QString ImportReport::summary() const
{
    QStringList lines;
    if (!failure.isEmpty())
        lines << failure;
    // This line is always present, even when nothing was imported.
    lines << QStringLiteral("%1 record(s) imported.").arg(imported);
    if (stopped)
        lines << QStringLiteral("The import was stopped; the records imported so far are kept.");
    if (refusedCount > 0) {
        lines << QStringLiteral("%1 record(s) refused:").arg(refusedCount);
        lines << refused;
        // With 1005 refused and 1000 listed, this adds "... and 5 more".
        if (refusedCount > refused.size())
            lines << QStringLiteral("... and %1 more").arg(refusedCount - refused.size());
    }
    if (changedCount > 0) {
        lines << QStringLiteral("%1 value(s) changed:").arg(changedCount);
        lines << changed;
        if (changedCount > changed.size())
            lines << QStringLiteral("... and %1 more").arg(changedCount - changed.size());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace exchange
