#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

// The help window: the program's help pages in a browser with Contents, Back and Forward, links followed
// inside the window (addresses outside the help go to the user's browser).
class THelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* parent = nullptr);

    void showPage(const QUrl& url);
    QTextBrowser* browser() const { return m_browser; }
    QUrl currentPage() const;

    QPushButton* ContentsBtn;
    QPushButton* BackBtn;
    QPushButton* ForwardBtn;
    QPushButton* CloseBtn;

private:
    void followLink(const QUrl& url);

    QTextBrowser* m_browser;
};
