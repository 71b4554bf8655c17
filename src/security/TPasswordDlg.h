#pragma once

#include "PasswordChange.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace store {
struct Session;
}

// "Password Dialog": one password, asked for with the label the caller sets ("Enter New Password:" unless
// changed).
class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 27;

    explicit TPasswordDlg(QWidget* parent = nullptr);

    QString password() const;

    QLabel* Label1;
    QLineEdit* PasswordEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
};

// The questions of a password change, each in a password window.
class DialogPasswordQuestions : public security::PasswordQuestions
{
public:
    explicit DialogPasswordQuestions(QWidget* parent) : m_parent(parent) {}
    std::optional<QString> askPassword(const QString& label) override;

private:
    QWidget* m_parent;
};

// The record window's Password command: the person who logged in changes his own password.
void PasswordCommand(store::Session& session, QWidget* parent);
