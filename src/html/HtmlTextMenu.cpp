/*
 * Gives a plain-text edit of raw HTML a right-click menu for loading, saving, clearing, changing
 * the font, opening a larger window, and inserting HTML tags. Each action is a lambda that
 * captures the memo, and the memo is also the action's context object. Every tag action goes
 * through InsertTag, which puts the finished text on the clipboard and pastes it, so the user's
 * clipboard ends up holding the inserted text. Attach builds the menu and shows it at the
 * right-click point. Expand opens a modal dialog whose own edit is attached in expanded mode, then
 * copies that edit's text back to the memo.
 */
#include "HtmlTextMenu.h"

#include "controls/MessageBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace html::HtmlTextMenu {

namespace {

// Shared by the load and save dialogs.
const QString fileFilter = QStringLiteral("HTML Files (*.htm *.html)");

// One insertable tag: its menu caption, its opening text and its closing text. An empty end makes
// the tag a lone tag, which never wraps a selection.
struct Tag
{
    const char* caption;
    const char* start;
    const char* end;
};

// The strings are turned into QStrings before the lambda captures them, so each action holds its
// own copies and does not depend on the initializer list.
void addTags(QMenu* menu, QPlainTextEdit* memo, const QString& title, std::initializer_list<Tag> tags)
{
    QMenu* sub = menu->addMenu(title);
    for (const Tag& tag : tags) {
        const QString start = QString::fromLatin1(tag.start);
        const QString end = QString::fromLatin1(tag.end);
        sub->addAction(QString::fromLatin1(tag.caption), memo,
                       [memo, start, end] { InsertTag(memo, start, end, false); });
    }
}

void loadFromFile(QPlainTextEdit* memo)
{
    const QString path = QFileDialog::getOpenFileName(memo, QStringLiteral("Load From File"),
                                                      QStringLiteral("*.htm"), fileFilter);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages::error(memo, path + QStringLiteral(" file could not be opened!"));
        return;
    }
    // Decoded as UTF-8, and every '\r' is removed, so a file with CRLF endings becomes one '\n'
    // per line in the memo.
    memo->setPlainText(QString::fromUtf8(file.readAll()).remove(QLatin1Char('\r')));
}

void saveToFile(QPlainTextEdit* memo)
{
    // The dialog's own overwrite prompt is turned off because ".htm" may still be appended below.
    // The question is asked afterwards on the final name, so "page" is checked as "page.htm".
    QString path = QFileDialog::getSaveFileName(memo, QStringLiteral("Save To File"), QStringLiteral("*.htm"),
                                                fileFilter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".htm");
    if (QFileInfo::exists(path) && !messages::askYesNo(memo, QStringLiteral("File Exists! Overwrite?")))
        return;
    QFile file(path);
    // Lines are written with CRLF endings plus a trailing CRLF, so "a\nb" is saved as
    // "a\r\nb\r\n". A failed open and a negative write result give the same message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8() + "\r\n") <
            0)
        messages::error(memo, path + QStringLiteral(" file could not be created!"));
}

} // namespace

// Worked cases: a selection "x" with Bold gives "<B>x</B>". No selection with "End Bold" gives
// "</B>". No selection with Picture (alwaysPair) gives both halves, <IMG SRC="">, leaving the user
// to type between them.
void InsertTag(QPlainTextEdit* memo, const QString& start, const QString& end, bool alwaysPair)
{
    const QString selected = memo->textCursor().selectedText();
    QString text;
    if (!selected.isEmpty() && !end.isEmpty())
        text = start + selected + end;
    else
        text = alwaysPair ? start + end : start;
    QApplication::clipboard()->setText(text);
    memo->paste();
}

QMenu* Create(QPlainTextEdit* memo, const QString& expandTitle, bool expanded)
{
    // Parented to the memo, so the menu is destroyed along with it.
    auto* menu = new QMenu(memo);
    menu->setObjectName(QStringLiteral("HtmlTextMenu"));
    menu->addAction(QStringLiteral("Load From File"), memo, [memo] { loadFromFile(memo); });
    menu->addAction(QStringLiteral("Save To File"), memo, [memo] { saveToFile(memo); });
    menu->addAction(QStringLiteral("Clear"), memo, [memo] {
        if (messages::askYesNo(memo, QStringLiteral("Are you sure you want to Clear all text?")))
            memo->clear();
    });
    menu->addAction(QStringLiteral("Change Font"), memo, [memo] {
        bool chosen = false;
        const QFont font = QFontDialog::getFont(&chosen, memo->font(), memo);
        if (chosen)
            memo->setFont(font);
    });
    // In the expanded dialog the memo's window is the dialog itself, so Close ends that dialog's
    // exec and Expand hands the text back.
    if (expanded)
        menu->addAction(QStringLiteral("Close"), memo, [memo] { memo->window()->close(); });
    else
        menu->addAction(QStringLiteral("Expand"), memo, [memo, expandTitle] { Expand(memo, expandTitle); });
    menu->addSeparator();
    // A disabled action used only as a heading above the tag submenus.
    menu->addAction(QStringLiteral("HTML Tags:"))->setEnabled(false);
    addTags(menu, memo, QStringLiteral("Text Attributes"),
            {{"Bold", "<B>", "</B>"},
             {"End Bold", "</B>", ""},
             {"Italic", "<I>", "</I>"},
             {"End Italic", "</I>", ""},
             {"Underlined", "<U>", "</U>"},
             {"End Underlined", "</U>", ""},
             {"Blink", "<BLINK>", "</BLINK>"},
             {"End Blink", "</BLINK>", ""}});
    QMenu* headings = menu->addMenu(QStringLiteral("Heading Styles"));
    // Two passes, openings first and endings second, so the submenu lists Heading 1 to 6 and then
    // End Heading 1 to 6. Each opening inserts with its matching closing tag.
    for (const bool ending : {false, true}) {
        for (int level = 1; level <= 6; ++level) {
            const QString start =
                ending ? QStringLiteral("</H%1>").arg(level) : QStringLiteral("<H%1>").arg(level);
            const QString end = ending ? QString() : QStringLiteral("</H%1>").arg(level);
            headings->addAction(
                (ending ? QStringLiteral("End Heading %1") : QStringLiteral("Heading %1")).arg(level), memo,
                [memo, start, end] { InsertTag(memo, start, end, false); });
        }
    }
    addTags(menu, memo, QStringLiteral("Definition Lists"),
            {{"Begin List", "<DL>", "</DL>"},
             {"End List", "</DL>", ""},
             {"Definition Item", "<DT>", ""},
             {"Definition Data", "<DD>", ""}});
    addTags(menu, memo, QStringLiteral("Ordered Lists"),
            {{"Begin List", "<OL>", "</OL>"}, {"End List", "</OL>", ""}, {"List Item", "<LI>", ""}});
    QMenu* sizes = menu->addMenu(QStringLiteral("Font Size"));
    sizes->addAction(QStringLiteral("Normal"), memo,
                     [memo] { InsertTag(memo, QStringLiteral("<FONT SIZE=BASELINE>"), {}, false); });
    // Sizes 1 to 7; only the two outer sizes get a hint in their caption.
    for (int size = 1; size <= 7; ++size) {
        const QString caption = size == 1   ? QStringLiteral("Size 1 (Smallest)")
                                : size == 7 ? QStringLiteral("Size 7 (Largest)")
                                            : QStringLiteral("Size %1").arg(size);
        sizes->addAction(caption, memo, [memo, size] {
            InsertTag(memo, QStringLiteral("<FONT SIZE=%1>").arg(size), {}, false);
        });
    }
    menu->addAction(QStringLiteral("New Line"), memo,
                    [memo] { InsertTag(memo, QStringLiteral("<BR>"), {}, false); });
    menu->addAction(QStringLiteral("Horizontal Rule"), memo,
                    [memo] { InsertTag(memo, QStringLiteral("<HR>"), {}, false); });
    // With a selection "pic.gif" this gives <IMG SRC="pic.gif">. The hyperlink below wraps the
    // selection as the link text instead.
    menu->addAction(QStringLiteral("Picture"), memo,
                    [memo] { InsertTag(memo, QStringLiteral("<IMG SRC=\""), QStringLiteral("\">"), true); });
    menu->addAction(QStringLiteral("Hyperlink"), memo, [memo] {
        InsertTag(memo, QStringLiteral("<A HREF=\"http://www.\">"), QStringLiteral("</A>"), true);
    });
    return menu;
}

void Attach(QPlainTextEdit* memo, const QString& expandTitle, bool expanded)
{
    memo->setToolTip(QStringLiteral("Right Click to insert HTML code"));
    // The custom policy is needed for customContextMenuRequested to be emitted at all.
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* menu = Create(memo, expandTitle, expanded);
    // The position arrives in viewport coordinates and is mapped to global coordinates for popup.
    // The menu is the context object, so the connection ends when the menu goes.
    QObject::connect(memo, &QWidget::customContextMenuRequested, menu,
                     [memo, menu](const QPoint& at) { menu->popup(memo->viewport()->mapToGlobal(at)); });
}

void Expand(QPlainTextEdit* memo, const QString& title)
{
    // A stack dialog over the memo's window, run modally. Its layout and edit are its children and
    // go when it goes.
    QDialog window(memo->window());
    window.setObjectName(QStringLiteral("ExpandedText"));
    window.setWindowTitle(title);
    window.setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QPlainTextEdit(&window);
    text->setObjectName(QStringLiteral("ExpandedEdit"));
    text->setFont(memo->font());
    text->setPlainText(memo->toPlainText());
    layout->addWidget(text);
    // Attached in expanded mode, so this edit's menu offers Close in place of Expand.
    Attach(text, title, true);
    window.resize(640, 480);
    window.exec();
    // Runs however the dialog was closed, so the memo always takes the dialog's text, even when it
    // is unchanged.
    memo->setPlainText(text->toPlainText());
}

} // namespace html::HtmlTextMenu
