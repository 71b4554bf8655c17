/*
 * Maps help context numbers to page anchors by reading each HTML page of the help folder and
 * collecting its id="context-<n>" markers.
 */
#include "HelpIndex.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace help {

QMap<int, QString> ScanContexts(const QString& helpFolder)
{
    static const QRegularExpression marker(QStringLiteral(R"re(\bid\s*=\s*"context-(\d+)")re"));
    QMap<int, QString> contexts;
    const QDir folder(helpFolder);
    for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(page));
        // A page that cannot be opened is skipped, and the scan goes on.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch& match : marker.globalMatch(text)) {
            const int context = match.captured(1).toInt();
            // Pages come in name order, so if a.html and b.html both mark context 7,
            // a.html#context-7 is kept.
            if (!contexts.contains(context))
                contexts.insert(context, page + QStringLiteral("#context-") + match.captured(1));
        }
    }
    return contexts;
}

} // namespace help
