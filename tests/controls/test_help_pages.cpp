// The help pages answer every help context the program uses, their links lead somewhere, and the help
// window, its links and F1 work as real widgets.
#include "controls/HelpIndex.h"
#include "controls/HelpPages.h"
#include "controls/THelpWindow.h"
#include "HelpRequests.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Help pages are read from the source tree at a path fixed at build time through
// TESSARY_SOURCE_DIR, not from an installed copy.
const QString sourceHelp = QStringLiteral(TESSARY_SOURCE_DIR "/resources/help");

QString readText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string, so the scans below find no matches in it
    // instead of failing; contents are decoded as UTF-8.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every help context the sources name: the help-context constants, the "helpContext" properties, the
// contexts opened directly and the numbers message boxes are given.
QMap<int, QString> contextsInSources()
{
    // Each pattern captures the context number in group 1. The first matches assignments to any
    // identifier containing helpContext or HelpContext. The last matches a number given as the
    // final argument of error, warning, information or askYesNo just before the closing ");",
    // where the lazy [^;]*? keeps the match inside one statement: messages::error(nullptr, text,
    // 62); yields 62.
    const QList<QRegularExpression> patterns{
        QRegularExpression(QStringLiteral(R"re(\w*[Hh]elpContext\w*\s*=\s*(\d+))re")),
        QRegularExpression(QStringLiteral(R"re(showContext\((\d+)\))re")),
        QRegularExpression(QStringLiteral(R"re("helpContext",\s*(\d+))re")),
        QRegularExpression(
            QStringLiteral(R"re(\b(?:error|warning|information|askYesNo)\([^;]*?,\s*(\d+)\)\s*;)re")),
    };
    // Keyed by context, so each number appears once; a number found in several files keeps the
    // last path inserted, which only serves to name a place in the failure message.
    QMap<int, QString> found;
    QDirIterator files(QStringLiteral(TESSARY_SOURCE_DIR "/src"),
                       {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString text = readText(path);
        for (const QRegularExpression& pattern : patterns) {
            for (const QRegularExpressionMatch& match : pattern.globalMatch(text)) {
                const int context = match.captured(1).toInt();
                // Context 0 is skipped, as is anything toInt cannot parse (it gives 0), so a call
                // given 0 demands no page.
                if (context > 0)
                    found.insert(context, path);
            }
        }
    }
    return found;
}

QSet<QString> idsOf(const QString& page)
{
    // Collects the values of double-quoted id attributes, which link fragments are checked
    // against; static, so it is compiled once.
    static const QRegularExpression id(QStringLiteral(R"re(\bid\s*=\s*"([^"]+)")re"));
    QSet<QString> ids;
    for (const QRegularExpressionMatch& match : id.globalMatch(readText(page)))
        ids.insert(match.captured(1));
    return ids;
}

} // namespace

TEST(HelpPages, EveryHelpContextOfTheProgramHasItsPlace)
{
    // Only the keys of this map, the contexts the pages provide, are used here.
    const QMap<int, QString> pages = help::ScanContexts(sourceHelp);
    const QMap<int, QString> used = contextsInSources();
    // The lower bound catches a scan that finds next to nothing, which would otherwise let the
    // loop below pass without checking anything.
    EXPECT_GE(used.size(), 25) << "the scan of the sources finds the contexts";
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        EXPECT_TRUE(pages.contains(it.key()))
            << "help context " << it.key() << " of " << it.value().toStdString();
    // The windows being built beside this one: export and import, maintenance, the HTML wizard, the folder
    // chooser.
    for (int context : {25, 26, 28, 114, 140, 141})
        EXPECT_TRUE(pages.contains(context)) << context;
}

TEST(HelpPages, EveryLinkAndPictureBetweenPagesResolves)
{
    // Captures every double-quoted href or src value, so pictures are checked as well as links.
    static const QRegularExpression link(QStringLiteral(R"re(\b(?:href|src)\s*=\s*"([^"]*)")re"));
    const QDir folder(sourceHelp);
    const QStringList pages = folder.entryList({QStringLiteral("*.html")}, QDir::Files);
    EXPECT_GE(pages.size(), 15);
    QSet<QString> linkedPages;
    for (const QString& page : pages) {
        for (const QRegularExpressionMatch& match : link.globalMatch(readText(folder.filePath(page)))) {
            const QString target = match.captured(1);
            // Targets with a scheme, and mail links, lie outside the help folder and are not
            // checked.
            if (target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
                continue;
            // "filters.html#context-85" splits into file "filters.html" and anchor "context-85";
            // "#top" gives an empty file, which means the linking page itself.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            const QString path = file.isEmpty() ? folder.filePath(page) : folder.filePath(file);
            EXPECT_TRUE(QFile::exists(path)) << page.toStdString() << " -> " << target.toStdString();
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(idsOf(path).contains(anchor))
                    << page.toStdString() << " -> " << target.toStdString();
            }
            // Only links naming a page count toward reachability; pictures and bare "#anchor"
            // links do not.
            if (file.endsWith(QStringLiteral(".html")))
                linkedPages.insert(file);
        }
    }
    // Every page can be reached from another one.
    for (const QString& page : pages) {
        // The contents page is the entry point, so it alone may have no incoming link.
        if (page != help::ContentsPage) {
            EXPECT_TRUE(linkedPages.contains(page)) << page.toStdString() << " is linked from nowhere";
        }
    }
}

TEST(HelpPages, PagesAreValidHtml)
{
    // tidy is an external program; without it on the search path the test is skipped rather than
    // failed.
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    if (tidy.isEmpty())
        GTEST_SKIP() << "tidy is not installed";
    const QDir folder(sourceHelp);
    for (const QString& page : folder.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        QProcess check;
        // tidy exits with 0 only when it finds neither warnings nor errors, so warnings fail the
        // test too; its report on standard error goes into the failure message.
        check.start(tidy, {QStringLiteral("-errors"), QStringLiteral("-quiet"), folder.filePath(page)});
        // Each page gets at most 30 seconds; a hang ends the whole test through ASSERT.
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0)
            << page.toStdString() << ": " << check.readAllStandardError().toStdString();
    }
}

class HelpWindowTest : public ::testing::Test
{
protected:
    // Points the help lookup at the source tree's resources folder before each test.
    HelpWindowTest() { help::setProgramFolder(QStringLiteral(TESSARY_SOURCE_DIR "/resources")); }
    ~HelpWindowTest() override
    {
        // The help module keeps one help window and reuses it (see the "one help window" check),
        // so one left by a test is deleted here.
        if (THelpWindow* window = help::helpWindow())
            delete window;
    }
};

TEST_F(HelpWindowTest, AContextOpensItsPageAtItsPlaceAndAnUnknownOneTheContents)
{
    // Context 29 must open options.html at the fragment context-29, so a context's place on its
    // page is an id of the form context-N.
    help::showContext(29);
    THelpWindow* window = help::helpWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentPage().fileName(), QStringLiteral("options.html"));
    EXPECT_EQ(window->currentPage().fragment(), QStringLiteral("context-29"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Options - Stamp Tessary Help"));
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("Modify Labels")));

    // An unknown context and context 0 both fall back to the contents page, in the same window.
    help::showContext(9999);
    EXPECT_EQ(help::helpWindow(), window) << "one help window";
    EXPECT_EQ(window->currentPage().fileName(), help::ContentsPage);
    help::showContext(0);
    EXPECT_EQ(window->currentPage().fileName(), help::ContentsPage);
}

TEST_F(HelpWindowTest, LinksContentsBackAndForwardMoveBetweenPages)
{
    help::showContext(21);
    THelpWindow* window = help::helpWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->currentPage().fileName(), QStringLiteral("searching.html"));
    // Emitting anchorClicked drives the window's link handling as a click on a link would, with no
    // mouse positions involved.
    emit window->browser()->anchorClicked(QUrl(QStringLiteral("filters.html#context-85")));
    EXPECT_EQ(window->currentPage().fileName(), QStringLiteral("filters.html"));
    // Back is enabled only once there is a page to go back to.
    EXPECT_TRUE(window->BackBtn->isEnabled());
    window->BackBtn->click();
    EXPECT_EQ(window->currentPage().fileName(), QStringLiteral("searching.html"));
    window->ForwardBtn->click();
    EXPECT_EQ(window->currentPage().fileName(), QStringLiteral("filters.html"));
    window->ContentsBtn->click();
    EXPECT_EQ(window->currentPage().fileName(), help::ContentsPage);
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("Backup and maintenance")));
}

TEST_F(HelpWindowTest, BesideAModalWindowTheHelpWindowBelongsToIt)
{
    QDialog dialog;
    dialog.setProperty("helpContext", 22);
    bool checked = false;
    // exec() blocks in the dialog's own event loop, so the check runs from a timer inside it and
    // reject() ends exec. The help window must be a child of the modal dialog and enabled; a
    // window outside it would be blocked from input while the dialog is up.
    QTimer::singleShot(50, &dialog, [&] {
        help::showContext(22);
        THelpWindow* window = help::helpWindow();
        checked = window && window->parentWidget() == &dialog && window->isVisible() && window->isEnabled();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(checked);
}

TEST_F(HelpWindowTest, F1AsksForTheContextOfTheFocusedControlsNearestCarrier)
{
    // F1 handling is installed on the whole application, so the key clicks below reach it whatever
    // widget has focus.
    help::installF1Key(*qApp);
    HelpRequests requests;
    QDialog dialog;
    dialog.setProperty("helpContext", 23);
    auto* plain = new QLineEdit;
    auto* own = new QLineEdit;
    own->setProperty("helpContext", 85);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(plain);
    layout->addWidget(own);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    plain->setFocus();
    // plain carries no context of its own, so the nearest carrier is the dialog and 23 is asked
    // for; own carries 85. Shift+F1 must not count, so exactly two requests are expected.
    QTest::keyClick(plain, Qt::Key_F1);
    own->setFocus();
    QTest::keyClick(own, Qt::Key_F1);
    QTest::keyClick(own, Qt::Key_F1, Qt::ShiftModifier); // not help
    EXPECT_EQ(requests.contexts(), (QList<int>{23, 85}));
    EXPECT_EQ(help::contextOf(plain), 23);
    EXPECT_EQ(help::contextOf(own), 85);
    EXPECT_EQ(help::contextOf(nullptr), 0);
}
