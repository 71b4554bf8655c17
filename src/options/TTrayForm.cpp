/*
 * Runs the tray side of the program: an optional system-tray icon whose menu and clicks hide, show
 * and raise the front window, and the close sequence that ends the run. setFrontWindow() also
 * moves the event filter that turns a minimize into a close. While the record window is hidden and
 * tagged, frontWindow() puts the active modal widget in its place. HiddenInTray records whether
 * the window was put away. close(), which the Terminate action also calls, ends with the closed()
 * signal.
 */
#include "TTrayForm.h"

#include "controls/MessageBoxes.h"
#include "settings/DatabaseSettings.h"
#include "store/ProgramTexts.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

// The record window's tag while another window stands in its place.
constexpr int standInTag = 1000;
// Written to hideOnStartup when Hide On Startup is switched on; switching it off writes 0.
constexpr quint16 hideWord = 6;

} // namespace

const QString TTrayForm::TrayMissingMessage =
    QStringLiteral("This desktop shows no tray icons: the program keeps its window as if "
                   "\"Display Tray Icon\" were off.");

TTrayForm::TTrayForm(settings::DatabaseSettings& settings, bool trayAvailable, QObject* parent)
    : QObject(parent), m_settings(settings), m_trayAvailable(trayAvailable)
{
    TrayIcon1 = new QSystemTrayIcon(QIcon(QStringLiteral(":/tessary.svg")), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    // Cut to toolTipLength characters, so an 80-character title shows only its first 62.
    TrayIcon1->setToolTip(store::applicationTitle.left(toolTipLength));
    // No parent is given because a QMenu needs a QWidget parent and this object is not one, so the
    // destructor deletes it.
    PopupMenu1 = new QMenu;
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Show1 = PopupMenu1->addAction(QStringLiteral("Show"));
    Show1->setObjectName(QStringLiteral("Show1"));
    Terminate1 = PopupMenu1->addAction(QStringLiteral("Terminate ") + store::applicationTitle);
    Terminate1->setObjectName(QStringLiteral("Terminate1"));
    StartHidden1 = PopupMenu1->addAction(QStringLiteral("Hide On Startup"));
    StartHidden1->setObjectName(QStringLiteral("StartHidden1"));
    StartHidden1->setCheckable(true);
    TrayIcon1->setContextMenu(PopupMenu1);

    connect(PopupMenu1, &QMenu::aboutToShow, this, &TTrayForm::PopupMenu1Popup);
    connect(Show1, &QAction::triggered, this, &TTrayForm::Show1Click);
    connect(Terminate1, &QAction::triggered, this, [this] { close(); });
    connect(StartHidden1, &QAction::triggered, this, &TTrayForm::StartHidden1Click);
    // Only a plain click acts; the context click opens the menu by itself and other activations
    // are ignored.
    connect(TrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            TrayIcon1Click();
    });

    // Without an active icon, HideOnStartup stays false whatever the setting says.
    if (iconActive()) {
        TrayIcon1->show();
        HideOnStartup = m_settings.startsHidden();
    }
    HiddenInTray = HideOnStartup;
}

TTrayForm::~TTrayForm()
{
    delete PopupMenu1;
}

bool TTrayForm::DesktopHasTray()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TTrayForm::iconActive() const
{
    return m_settings.displayTrayIcon && m_trayAvailable;
}

void TTrayForm::setFrontWindow(QWidget* window)
{
    if (m_front)
        m_front->removeEventFilter(this);
    m_front = window;
    if (m_front)
        m_front->installEventFilter(this);
}

// While a window stands in for the record window (the table view), the tray acts on it.
QWidget* TTrayForm::frontWindow() const
{
    // A hidden record window tagged standInTag means another window stands in for it. When no
    // modal widget is active, the record window itself is returned.
    if (m_front && !m_front->isVisible() && m_front->property("tag").toInt() == standInTag) {
        if (QWidget* standIn = QApplication::activeModalWidget())
            return standIn;
    }
    return m_front;
}

bool TTrayForm::close()
{
    // The record window's own close comes back here once it is hidden.
    if (m_closing || m_closed)
        return true;
    m_closing = true;
    // A window that is neither visible nor in the tray is not asked. When it refuses, m_closing is
    // cleared so that a later close() can try again.
    if (m_front && (m_front->isVisible() || HiddenInTray) && !m_front->close()) {
        m_closing = false;
        return false;
    }
    m_closing = false;
    m_closed = true;
    TrayIcon1->hide();
    emit closed();
    return true;
}

// Minimizing the record window with the icon active puts it into the tray, as closing does.
bool TTrayForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_front && event->type() == QEvent::WindowStateChange && iconActive() &&
        m_front->isMinimized()) {
        QWidget* front = m_front;
        // Queued so that the state changes after this event is done. The minimized flag is cleared
        // first so the window later comes back in its normal state, and close() then runs the
        // window's own close handling. The call is dropped if the window is destroyed before it
        // runs.
        QMetaObject::invokeMethod(
            front,
            [front] {
                front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
                front->close();
            },
            Qt::QueuedConnection);
    }
    // The event always goes on to the window.
    return QObject::eventFilter(watched, event);
}

void TTrayForm::PopupMenu1Popup()
{
    StartHidden1->setChecked(HideOnStartup);
    QWidget* front = frontWindow();
    const bool visible = front && front->isVisible();
    Show1->setText((visible ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + store::applicationTitle);
    Terminate1->setEnabled(front && front == m_front);
}

void TTrayForm::Show1Click()
{
    QWidget* front = frontWindow();
    if (!front)
        return;
    if (front->isVisible()) {
        // Whichever window is active when hiding, if it is not the front one, is hidden too and
        // shown again by RestoreFromTray().
        m_hiddenActiveWindow = QApplication::activeWindow();
        if (m_hiddenActiveWindow && m_hiddenActiveWindow != front)
            m_hiddenActiveWindow->hide();
        front->hide();
        HiddenInTray = true;
    } else if (HiddenInTray) {
        RestoreFromTray();
    } else {
        // A window that is neither visible nor put away is only raised.
        bringToFront(front);
    }
}

void TTrayForm::RestoreFromTray()
{
    QWidget* front = frontWindow();
    if (!front)
        return;
    // The record window comes back as from a short hide: its first-show work is not done again.
    if (front == m_front)
        front->setProperty("tag", standInTag);
    front->show();
    if (m_hiddenActiveWindow && m_hiddenActiveWindow != front)
        m_hiddenActiveWindow->show();
    bringToFront(front);
    HiddenInTray = false;
}

void TTrayForm::StartHidden1Click()
{
    HideOnStartup = !HideOnStartup;
    m_settings.hideOnStartup = HideOnStartup ? hideWord : 0;
}

void TTrayForm::TrayIcon1Click()
{
    QWidget* front = frontWindow();
    if (!front)
        return;
    if (front->isVisible() || !HiddenInTray)
        bringToFront(front);
    else
        RestoreFromTray();
}

void TTrayForm::ApplyTrayOption(QWidget* parent)
{
    if (m_settings.displayTrayIcon && !m_trayAvailable && !m_toldTrayMissing) {
        m_toldTrayMissing = true;
        messages::information(parent, TrayMissingMessage);
    }
    // Nothing is done when the icon already matches the option. Turning the icon off clears only
    // HideOnStartup in memory; m_settings.hideOnStartup keeps its value.
    if (iconActive() == TrayIcon1->isVisible())
        return;
    TrayIcon1->setVisible(iconActive());
    if (!iconActive())
        HideOnStartup = false;
}

void TTrayForm::bringToFront(QWidget* window)
{
    // A minimized window is restored before it is raised and activated.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}
