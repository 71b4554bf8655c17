/*
 * Reads and writes stretch.dat through the shared text-line helpers, one "number=0/1" line per
 * picture field, keeping the flags in a QMap keyed by field number.
 */
#include "PictureStretch.h"

#include "TextFile.h"

#include <QStringList>

namespace settings {

namespace {

QString stretchFile(const QString& folder)
{
    return folder + QStringLiteral("/stretch.dat");
}

} // namespace

QMap<int, bool> LoadPictureStretch(const QString& settingsFolder)
{
    QMap<int, bool> stretch;
    // A missing or unreadable file gives no lines, so the map comes back empty.
    for (const QString& line : ReadTextLines(stretchFile(settingsFolder)).value_or(QStringList())) {
        const QStringList parts = line.split(QLatin1Char('='));
        bool numbered = false;
        const int field = parts.value(0).trimmed().toInt(&numbered);
        const QString on = parts.value(1).trimmed();
        // For example "3 = 1" gives field 3 true, while "0=1", "3=2" or "3=1=0" are skipped; a
        // field named twice keeps its later line.
        if (parts.size() == 2 && numbered && field > 0 &&
            (on == QLatin1String("0") || on == QLatin1String("1")))
            stretch.insert(field, on == QLatin1String("1"));
    }
    return stretch;
}

bool SavePictureStretch(const QString& settingsFolder, const QMap<int, bool>& stretch)
{
    QStringList lines;
    for (auto field = stretch.cbegin(); field != stretch.cend(); ++field)
        lines.append(QStringLiteral("%1=%2").arg(field.key()).arg(field.value() ? 1 : 0));
    return WriteTextLines(stretchFile(settingsFolder), lines);
}

} // namespace settings
