// The browser link: how addresses are completed, how they reach the opener, and the message when no
// browser can be found.
#include "AnsweredBoxes.h"
#include "TestFiles.h"
#include "web/TBrowser.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// PATH is only the folder for the time of the test: the offscreen platform has no desktop way to open
// addresses, so what the link starts is whatever "xdg-open" the folder holds, or nothing.
class OnlyPath
{
public:
    explicit OnlyPath(const QString& folder) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", folder.toLocal8Bit());
    }
    ~OnlyPath() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

// An xdg-open that writes each argument it gets on a line of its own into "arguments".
QString standInOpener(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("xdg-open");
    writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/arguments.part\"\n"
                    "mv \"$(dirname \"$0\")/arguments.part\" \"$(dirname \"$0\")/arguments\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList argumentsSeen(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("arguments");
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QTest::qWait(10);
    QString text = QString::fromUtf8(readFile(path));
    text.chop(1);
    return text.split('\n');
}

} // namespace

TEST(BrowserLink, AddressesAreCompletedByTheLinkType)
{
    const struct
    {
        const char* address;
        const char* type;
        const char* completed;
    } cases[] = {
        {"file:///home/me/site/index.htm", "WWW", "file:///home/me/site/index.htm"},
        {"www.kestovan.example", "WWW", "http://www.kestovan.example"},
        {"www.kestovan.example", "www", "http://www.kestovan.example"},
        {"https://host/x", "Ftp", "https://host/x"},
        {"host/pub", "Gopher", "gopher://host/pub"},
        {"host/pub", "FTP", "ftp://host/pub"},
        {"comp.stamps", "Newsgroup", "news:comp.stamps"},
        {"news:comp.stamps", "news", "news:comp.stamps"},
        {"mailto:me@host", "Mail", "mailto:me@host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web::CompleteAddress(c.address, c.type), c.completed) << c.address << " " << c.type;
}

TEST(BrowserLink, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell)
{
    QTemporaryDir bin;
    standInOpener(bin);
    QTemporaryDir pages;
    const QString page = pages.filePath("my \"best\" stamps; $(touch INJECTED) & more.htm");
    writeFile(page, "<html></html>");
    const OnlyPath path(bin.path() + ":/usr/bin:/bin");
    web::TBrowser0 browser;
    ASSERT_TRUE(browser.OpenFile(page));
    EXPECT_TRUE(browser.BrowserFound);
    EXPECT_EQ(argumentsSeen(bin), QStringList{"file://" + page});
    EXPECT_FALSE(QFile::exists(pages.filePath("INJECTED")));
    EXPECT_FALSE(QFile::exists("INJECTED"));

    QFile::remove(bin.filePath("arguments"));
    browser.Address = "www.kestovan.example/faq.htm";
    ASSERT_TRUE(browser.Open());
    EXPECT_EQ(argumentsSeen(bin), QStringList{"http://www.kestovan.example/faq.htm"});

    // A saved page that does not exist is not opened.
    EXPECT_FALSE(browser.OpenFile(pages.filePath("missing.htm")));
}

TEST(BrowserLink, WithoutABrowserTheMessageAppears)
{
    QTemporaryDir empty;
    const OnlyPath path(empty.path());
    ModalWatcher boxes;
    web::TBrowser browser(nullptr);
    browser.Address = "www.kestovan.example";
    EXPECT_FALSE(browser.Open());
    EXPECT_FALSE(browser.BrowserFound);
    EXPECT_EQ(boxes.texts(), QStringList{QString::fromLatin1(web::TBrowser0::NotFoundMessage)});
}
