#pragma once

#include <QString>

namespace web {

// The address as the browser link completes it by its link type (compared without case): one with "://"
// stays; "WWW" puts "http://" in front, "Gopher" "gopher://", "Ftp" "ftp://"; a type beginning with
// "News" puts "news:" in front unless it is there; any other type leaves it.
QString CompleteAddress(const QString& address, const QString& linkType);

// Opens web addresses in the user's browser: the desktop's own way first (the default browser), then
// xdg-open started directly, without a shell. When both fail the browser-found flag is cleared and
// NotFound() tells the user.
class TBrowser0
{
public:
    static constexpr char NotFoundMessage[] =
        "Browser Not Found!\nYou have to start your Web Browser before using this function.\nSee Help for a "
        "list of currently supported browsers.";
    static constexpr int NotFoundHelpContext = 113;

    virtual ~TBrowser0() = default;

    QString Address;
    QString LinkType = QStringLiteral("WWW");
    bool BrowserFound = true;

    // True when one way opened the address.
    bool Open();
    // A saved page: "file://" and its full path, only when the file exists (false otherwise).
    bool OpenFile(const QString& path);

protected:
    virtual void NotFound() {}
};

} // namespace web
