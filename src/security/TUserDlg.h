#pragma once

#include "TUserRec.h"

#include <functional>
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// "User Account": one account's name, user ID, rights on the public files and status. The password box
// starts empty: a stored password is never shown, and one is set only when something is typed there. OK
// keeps the window open while the name or the user ID is empty, or while the check the caller sets finds
// fault with them.
class TUserDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 111;
    // The account window takes a shorter password than the password window.
    static constexpr int PasswordLength = 10;

    explicit TUserDlg(QWidget* parent = nullptr);

    // For a new account: no data folder yet, "Active" and "Read and Write".
    void setNewAccount();
    // The account's values, its data folder read-only.
    void setAccount(const security::TUserRec& user);
    // What OK checks beyond empty boxes: the text of the warning, or empty when name and ID may be stored.
    void setCheck(std::function<QString(const QString& name, const QString& userId)> check)
    {
        m_check = std::move(check);
    }

    // The name, user ID, typed password (empty when none was typed), rights and status the window shows.
    security::TUserRec account() const;
    bool passwordTyped() const;

    QLineEdit* NameEdit;
    QLineEdit* UserIdEdit;
    QLineEdit* PasswordEdit;
    QLabel* DataDirLabel;
    QLineEdit* DataDirEdit;
    QGroupBox* AccessGroup; // "Public Files Access Rights"
    QRadioButton* ReadWriteBtn;
    QRadioButton* ReadOnlyBtn;
    QRadioButton* NoneBtn;
    QGroupBox* StatusGroup; // "Current Status"
    QRadioButton* ActiveBtn;
    QRadioButton* NotActiveBtn;

public slots:
    void accept() override;

private:
    std::function<QString(const QString&, const QString&)> m_check;
};
