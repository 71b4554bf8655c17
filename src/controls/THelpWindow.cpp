/*
 * A top-level help viewer that deletes itself when closed. Its QTextBrowser does not follow links
 * on its own; each clicked link goes to followLink, which resolves it against the current page and
 * either shows it through showPage or hands it to the desktop. Back and Forward drive the
 * browser's history and are enabled only while the browser reports history in that direction. The
 * window title follows each page's document title.
 */
#include "THelpWindow.h"

#include "HelpPages.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ContentsBtn(new QPushButton(QStringLiteral("Con&tents"))),
      BackBtn(new QPushButton(QStringLiteral("<< &Back"))),
      ForwardBtn(new QPushButton(QStringLiteral("&Forward >>"))),
      CloseBtn(new QPushButton(QStringLiteral("&Close"))), m_browser(new QTextBrowser)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Stamp Tessary Help"));
    // Closing frees the window, so callers must not keep or reuse the pointer after the user
    // closes it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenLinks(false);
    // Relative page names given to setSource are looked up in the help folder.
    m_browser->setSearchPaths({help::helpFolder()});

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {ContentsBtn, BackBtn, ForwardBtn}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    resize(720, 600);

    connect(ContentsBtn, &QPushButton::clicked, this, [this] { showPage(help::contentsUrl()); });
    connect(BackBtn, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(ForwardBtn, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, BackBtn, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &THelpWindow::followLink);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        // Falls back to the fixed title when a page has no title of its own.
        setWindowTitle(title.isEmpty() ? QStringLiteral("Stamp Tessary Help") : title);
    });
    // Before the first page there is no history, and the availability signals only arrive once it
    // changes.
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);
}

void THelpWindow::showPage(const QUrl& url)
{
    m_browser->setSource(url);
    // A page whose place is near its end scrolls to the place only once the page is laid out.
    if (url.hasFragment())
        m_browser->scrollToAnchor(url.fragment());
}

QUrl THelpWindow::currentPage() const
{
    return m_browser->source();
}

void THelpWindow::followLink(const QUrl& url)
{
    // A relative link such as other.html#part resolves against the page now shown, so help pages
    // can link to each other by plain name.
    const QUrl resolved = m_browser->source().resolved(url);
    // Local files and scheme-less addresses stay in the window; a link with a web scheme such as
    // https goes to the system's handler.
    if (resolved.isLocalFile() || resolved.scheme().isEmpty())
        showPage(resolved);
    else
        QDesktopServices::openUrl(resolved);
}
