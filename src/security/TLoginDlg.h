#pragma once

#include "LogIn.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace store {
struct Session;
}

// "Login": the user ID and the password, checked on OK. In a one-user system only the supervisor's
// password is asked for. It closes Accepted for a log-in that went through, with AccountInactiveResult for
// the right password of an account that is not active, and Rejected otherwise.
class TLoginDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int AccountInactiveResult = 7;

    explicit TLoginDlg(const store::Session& session, QWidget* parent = nullptr);

    // The log-in gate at start-up: the window, and what it decided put in force for the run.
    static security::LogInResult StartupLogin(store::Session& session, QWidget* parent = nullptr);
    // Before a dangerous operation, when passwords are in force: the window captioned "Security Check";
    // true at once when no password is asked, otherwise only for a log-in that went through. What was
    // decided for the run stays as it is.
    static bool SecurityCheck(const store::Session& session, QWidget* parent = nullptr);

    const security::LogInOutcome& outcome() const { return m_outcome; }

    QLabel* UserIdLabel;
    QLineEdit* UserIdEdit;
    QLabel* PasswordLabel;
    QLineEdit* PasswordEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const store::Session& m_session;
    security::LogInOutcome m_outcome;
};
