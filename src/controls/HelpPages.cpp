/*
 * Keeps the help system's shared state: the program folder, the scanned context map, an optional
 * request handler and the open help window. Every request goes through showContext. The map is
 * scanned on first use and scanned again after setProgramFolder. contextUrl turns an entry into a
 * file URL with a fragment, or gives the contents page.
 */
#include "HelpPages.h"

#include "HelpIndex.h"
#include "THelpWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace help {

namespace {

struct HelpState
{
    QString programFolder;
    QMap<int, QString> contexts;
    bool scanned = false;
    std::function<void(int)> handler;
    QPointer<THelpWindow> window;
};

HelpState& state()
{
    // As a function-local static, the state is built on the first call, not at program start.
    static HelpState help;
    return help;
}

const QMap<int, QString>& contexts()
{
    HelpState& help = state();
    if (!help.scanned) {
        help.contexts = ScanContexts(helpFolder());
        help.scanned = true;
    }
    return help.contexts;
}

// F1 before any control sees it, in every window of the application.
class F1Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a plain F1 sent to a widget is taken. Shift+F1, and keys sent to objects that are
        // not widgets, pass on unchanged.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier || !watched->isWidgetType())
            return false;
        // The receiver sees the key first; it is answered there, before any control takes it.
        QWidget* focus = QApplication::focusWidget();
        // The focused widget is asked first; the receiver is asked only when no widget has focus.
        showContext(contextOf(focus ? focus : static_cast<QWidget*>(watched)));
        return true;
    }
};

} // namespace

void setProgramFolder(const QString& folder)
{
    state().programFolder = folder;
    // Clearing the flag makes the next contexts() call scan the new folder's pages.
    state().scanned = false;
}

QString helpFolder()
{
    return state().programFolder + QStringLiteral("/help");
}

QUrl contentsUrl()
{
    return QUrl::fromLocalFile(helpFolder() + QLatin1Char('/') + ContentsPage);
}

QUrl contextUrl(int context)
{
    const QString place = contexts().value(context);
    if (place.isEmpty())
        return contentsUrl();
    // A stored place reads "page.html#context-n": the part before '#' names the file, and the rest
    // becomes the URL fragment.
    QUrl url = QUrl::fromLocalFile(helpFolder() + QLatin1Char('/') + place.section(QLatin1Char('#'), 0, 0));
    url.setFragment(place.section(QLatin1Char('#'), 1));
    return url;
}

void showContext(int context)
{
    HelpState& help = state();
    if (help.handler) {
        help.handler(context);
        return;
    }
    // Beside a modal window only a window it owns takes input.
    QWidget* owner = QApplication::activeModalWidget();
    // A window whose parent is not the current modal widget is closed, since it could not take
    // input beside that modal window.
    if (help.window && help.window->parentWidget() != owner)
        help.window->close();
    if (!help.window)
        help.window = new THelpWindow(owner);
    help.window->showPage(context > 0 ? contextUrl(context) : contentsUrl());
    help.window->show();
    help.window->raise();
    help.window->activateWindow();
}

THelpWindow* helpWindow()
{
    return state().window;
}

void setRequestHandler(std::function<void(int context)> handler)
{
    state().handler = std::move(handler);
}

int contextOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        // A missing or zero property reads as 0, and the search moves on to the parent; the first
        // positive value wins.
        const int context = widget->property("helpContext").toInt();
        if (context > 0)
            return context;
    }
    return 0;
}

void installF1Key(QApplication& application)
{
    // The filter is a child of the application, which owns it.
    application.installEventFilter(new F1Filter(&application));
}

} // namespace help
