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
    static constexpr char FolderWarning[] = "Could not create data directory!";
    static constexpr char NotSavedMessage[] = "Could not Save User Accounts to a File!";
    static constexpr char DamagedWarning[] =
        "The user accounts file users.lst is damaged and could not be read. It is kept as users.bad when "
        "the accounts are saved.";
    static constexpr char NameInUseWarning[] = "A user with this Name already exists!";
    static constexpr char UserIdInUseWarning[] = "This User ID is already in use!";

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
    void reload(quint16 selectedNumber);
    const security::TUserRec* selectedAccount() const;
    // The warning for a name or user ID that another account than number has, or that is the supervisor's.
    QString checkNames(const QString& name, const QString& userId, quint16 number) const;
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
    QList<security::TUserRec> m_accounts;
};
