/*
 * Asks for a user ID and password and passes them to security::LogIn when OK is pressed, closing
 * with a result code that the static helpers turn into a decision. StartupLogin puts a successful
 * outcome in force with ApplyLogIn. SecurityCheck only looks at whether the window was accepted
 * and leaves the session as it is. Which boxes show is decided on each show from the session's
 * program settings.
 */
#include "TLoginDlg.h"

#include "PasswordChange.h"
#include "store/Session.h"
#include "TUserRec.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLoginDlg::TLoginDlg(const store::Session& session, QWidget* parent)
    : QDialog(parent), UserIdLabel(new QLabel(QStringLiteral("User ID:"))), UserIdEdit(new QLineEdit),
      PasswordLabel(new QLabel(QStringLiteral("Password:"))), PasswordEdit(new QLineEdit), m_session(session)
{
    setObjectName(QStringLiteral("LoginDlg"));
    setWindowTitle(QStringLiteral("Login"));
    UserIdEdit->setObjectName(QStringLiteral("UserIdEdit"));
    // The limits match the account record's ID length and the password length, so typed text fits
    // what is stored.
    UserIdEdit->setMaxLength(security::TUserRec::UserIdLength);
    UserIdLabel->setBuddy(UserIdEdit);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setMaxLength(security::PasswordLength);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    PasswordLabel->setBuddy(PasswordEdit);

    auto* buttons = new QDialogButtonBox;
    OKBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TLoginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(UserIdLabel, 0, 0);
    fields->addWidget(UserIdEdit, 0, 1);
    fields->addWidget(PasswordLabel, 1, 0);
    fields->addWidget(PasswordEdit, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

void TLoginDlg::showEvent(QShowEvent* event)
{
    // The base show runs first, then the boxes and focus are adjusted.
    QDialog::showEvent(event);
    const settings::ProgramSettings& program = m_session.program;
    if (security::MultiUserSystem(program)) {
        // In a multi-user system without required passwords the password row is hidden, so only
        // the user ID is checked.
        const bool askPassword = security::PasswordsRequired(program);
        PasswordLabel->setVisible(askPassword);
        PasswordEdit->setVisible(askPassword);
        UserIdEdit->setFocus();
    } else {
        // In a one-user system the ID is fixed to the supervisor and hidden, so only the
        // supervisor password is checked.
        UserIdEdit->setText(security::SupervisorID);
        UserIdLabel->hide();
        UserIdEdit->hide();
        PasswordEdit->setFocus();
    }
}

void TLoginDlg::accept()
{
    // There is one check per OK: a failure closes the window rather than letting the user try
    // again.
    m_outcome = security::LogIn(m_session, UserIdEdit->text(), PasswordEdit->text());
    switch (m_outcome.result) {
    case security::LogInResult::Ok:
        QDialog::accept();
        break;
    case security::LogInResult::AccountInactive:
        // 7 is neither Accepted nor Rejected, so the caller can tell an inactive account apart
        // from a failed log-in.
        done(AccountInactiveResult);
        break;
    case security::LogInResult::Failed:
        reject();
        break;
    }
}

security::LogInResult TLoginDlg::StartupLogin(store::Session& session, QWidget* parent)
{
    TLoginDlg dialog(session, parent);
    const int result = dialog.exec();
    // This is tested before Accepted, because the inactive code must not fall into the failure
    // case.
    if (result == AccountInactiveResult)
        return security::LogInResult::AccountInactive;
    if (result != QDialog::Accepted)
        return security::LogInResult::Failed;
    // Only an Ok outcome is put in force for the run.
    security::ApplyLogIn(session, dialog.outcome());
    return security::LogInResult::Ok;
}

bool TLoginDlg::SecurityCheck(const store::Session& session, QWidget* parent)
{
    // When no check is needed, true is returned without showing a window.
    if (!security::SecurityCheckNeeded(session.program))
        return true;
    TLoginDlg dialog(session, parent);
    dialog.setWindowTitle(QStringLiteral("Security Check"));
    return dialog.exec() == QDialog::Accepted;
}
