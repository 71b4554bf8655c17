#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace settings {
struct DatabaseSettings;
}

// The application's main form: never shown, it owns the run. The run ends when it closes; closing it
// closes the record window first, which may refuse. With the tray-icon option on (and a desktop that has a
// tray) it keeps an icon in the tray whose menu hides and shows the front window and ends the run, and the
// record window goes to the tray when it is closed or minimized.
class TTrayForm : public QObject
{
    Q_OBJECT
public:
    static constexpr int toolTipLength = 62;
    static const QString TrayMissingMessage;

    // settings: the database-level settings of the run (the tray-icon option and the hide-on-start-up
    // word). trayAvailable: whether the desktop shows tray icons; without a tray the program behaves as
    // with the option off.
    explicit TTrayForm(settings::DatabaseSettings& settings, bool trayAvailable, QObject* parent = nullptr);
    ~TTrayForm() override;
    // Asks the desktop whether it has a tray.
    static bool DesktopHasTray();

    // The window the tray acts on: the record window, or whatever stands in its place.
    void setFrontWindow(QWidget* window);
    QWidget* frontWindow() const;

    // Closes the front window (its close handling runs, also when it is in the tray) and then the run.
    // False when the window refused to close.
    bool close();
    bool isClosed() const { return m_closed; }
    bool isClosing() const { return m_closing; }

    // Whether the icon is in the tray: the option is on and the desktop has a tray.
    bool iconActive() const;
    // The record window was put away into the tray (closed or minimized with the icon active).
    void MarkHiddenInTray() { HiddenInTray = true; }
    void RestoreFromTray();
    // Follows a change of the tray-icon option (after the options window closed). Where the desktop has no
    // tray, switching the option on says so, once in a run.
    void ApplyTrayOption(QWidget* parent = nullptr);

    bool HideOnStartup = false;
    bool HiddenInTray = false;

    QSystemTrayIcon* TrayIcon1;
    QMenu* PopupMenu1;
    QAction* Show1;
    QAction* Terminate1;
    QAction* StartHidden1;

    // The menu's state as it is about to open; the handlers of the menu and the icon.
    void PopupMenu1Popup();
    void Show1Click();
    void StartHidden1Click();
    void TrayIcon1Click();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bringToFront(QWidget* window);

    settings::DatabaseSettings& m_settings;
    bool m_trayAvailable;
    bool m_toldTrayMissing = false;
    QPointer<QWidget> m_front;
    QPointer<QWidget> m_hiddenActiveWindow;
    bool m_closing = false;
    bool m_closed = false;
};
