#pragma once

#include "TUserList.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace store {
class Prompts;
}

// "User Accounts": the accounts of the data root by name, with New, Edit and Delete. Each change is
// written to the accounts file at once, over the file as it is then, so that a password another copy
// changed meanwhile is kept; a new account gets its private folders, a deleted one loses them.
class TUserLstDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 110;
    static constexpr char DeleteQuestion[] = "Delete Selected User and his Data?";

    // The accounts file of the data root (or of the program folder, when the data root has none).
    TUserLstDlg(const QString& dataRoot, const QString& programFolder, store::Prompts& prompts,
                QWidget* parent = nullptr);

    // The accounts as listed, sorted by name.
    const QList<security::TUserRec>& accounts() const { return m_accounts; }

    QListWidget* UserList; // "User List:"
    QPushButton* EditBtn;
    QPushButton* NewBtn;
    QPushButton* DeleteBtn;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn;

private:
    // Reads the accounts file afresh and lists it, the account of that number selected.
    security::AccountsFileState reload(quint16 selectedNumber);
    const security::TUserRec* selectedAccount() const;
    void newClicked();
    void editClicked();
    void deleteClicked();
    bool confirmDeletion();
    // A typed password is hashed before the file is locked, which keeps the lock short for other copies.
    bool sealPassword(security::TUserRec& user);
    bool update(const std::function<bool(security::TUserList&)>& change);

    QString m_dataRoot;
    QString m_programFolder;
    store::Prompts& m_prompts;
    security::TUserList m_users;          // as last read
    QList<security::TUserRec> m_accounts; // by name
};
