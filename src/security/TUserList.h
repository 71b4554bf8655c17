#pragma once

#include "TUserRec.h"

#include <functional>
#include <QList>
#include <QString>

namespace security {

inline constexpr char AccountsNotSavedMessage[] = "Could not Save User Accounts to a File!";
inline constexpr char AccountsDamagedWarning[] =
    "The user accounts file users.lst is damaged and could not be read. It is kept as users.bad when the "
    "accounts are saved.";
inline constexpr char UserFolderWarning[] = "Could not create data directory!";
inline constexpr char NameInUseWarning[] = "A user with this Name already exists!";
inline constexpr char UserIdInUseWarning[] = "This User ID is already in use!";

// What reading the accounts file found.
enum class AccountsFileState
{
    Missing, // no "users.lst" in the data root or the program folder
    Read,
    Damaged // there, but not one whole accounts list: no account of it is used
};

// The accounts of a data root, as "users.lst" holds them. Nothing is kept between uses: every log-in,
// password change and change of an account reads the file afresh.
class TUserList
{
public:
    static constexpr char FileName[] = "users.lst";
    // A damaged accounts file is kept under this name when a new one is written over it.
    static constexpr char DamagedFileName[] = "users.bad";
    static constexpr char LockFileName[] = "users.lck";
    // Account numbers end at the largest 16-bit value.
    static constexpr int MaxNumber = 0xFFFF;

    // Reads "users.lst" of the data root, or of the program folder when the data root has none. A missing
    // or damaged file gives no accounts.
    AccountsFileState Load(const QString& dataRoot, const QString& programFolder);
    // Writes "users.lst" of the data root through a save file that replaces the old one only when it is
    // complete. Every password not yet hashed is hashed first. False when the file could not be written
    // (the old one stays).
    bool Save(const QString& dataRoot);

    // The index of the first account whose name or user ID equals the text exactly; -1 when none does.
    int FindByName(const QString& name) const;
    int FindByID(const QString& userId) const;
    // A new account with the next number and its default data folder; false when an account of that name
    // exists or no number is left. The password is hashed when the list is saved.
    bool AddUser(const QString& name, const QString& userId, quint8 access, quint8 status,
                 const QString& password);
    void DeleteUser(int index);
    // Why an account numbered number may not take the name and user ID: another account has one of them,
    // or the ID is the supervisor's. Empty when they may be stored.
    QString NameFault(const QString& name, const QString& userId, quint16 number) const;
    // The number a new account gets: the account count + 1 while that is free and the list holds fewer than
    // 9999 accounts, otherwise the lowest free number. Numbers whose low byte is 0 are never given: an older
    // copy reads such a number as the end of the list. 0 when no number is left.
    quint16 NextNumber() const;

    // "data" followed by the number in 4 digits.
    static QString DefaultDataDir(quint16 number);

    int count() const { return static_cast<int>(m_users.size()); }
    const TUserRec& at(int index) const { return m_users.at(index); }
    TUserRec& operator[](int index) { return m_users[index]; }
    const QList<TUserRec>& users() const { return m_users; }

private:
    QList<TUserRec> m_users;
};

// How a locked change of the accounts file ended.
enum class AccountsUpdate
{
    Written,
    Unchanged, // the change found nothing to do
    Failed     // the file could not be locked or written; it is as it was
};

// One change of the accounts file while another copy of the program may change it too: with the file
// locked, the accounts are read afresh, change alters them (returning false when there is nothing to
// write), and the file is written. The lock lies beside the file in the data root.
AccountsUpdate UpdateAccounts(const QString& dataRoot, const QString& programFolder,
                              const std::function<bool(TUserList&)>& change);

} // namespace security
