#include "TBrowser0.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace web {

QString CompleteAddress(const QString& address, const QString& linkType)
{
    if (address.contains(QLatin1String("://")))
        return address;
    if (linkType.compare(QLatin1String("WWW"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("http://") + address;
    if (linkType.compare(QLatin1String("Gopher"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("gopher://") + address;
    if (linkType.compare(QLatin1String("Ftp"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("ftp://") + address;
    // Only the first four letters are compared, so "Newsgroup" matches as well.
    if (linkType.left(4).compare(QLatin1String("News"), Qt::CaseInsensitive) == 0 &&
        !address.startsWith(QLatin1String("news:")))
        return QStringLiteral("news:") + address;
    return address;
}

bool TBrowser0::Open()
{
    const QString address = CompleteAddress(Address, LinkType);
    // Set before each attempt, so a failure from an earlier call does not stay.
    BrowserFound = true;
    if (QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode)))
        return true;
    // The address is one argument of its own: no shell ever sees it.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {address}))
        return true;
    BrowserFound = false;
    NotFound();
    return false;
}

bool TBrowser0::OpenFile(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    Address = QStringLiteral("file://") + file.absoluteFilePath();
    return Open();
}

} // namespace web
