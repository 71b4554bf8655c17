/*
 * Shows a data root's accounts sorted by name and lets the user add, edit and delete them. The
 * dialog holds two copies: m_users as last read, which the account window's name check uses, and
 * m_accounts, the same accounts sorted so that a list row indexes it directly. Each change hashes
 * the typed password first and then runs through update, which calls UpdateAccounts so the change
 * lands on the file as it is at that moment. reload then reads the file again, so the list shows
 * what was written, other copies' changes included.
 */
#include "TUserLstDlg.h"

#include "controls/HelpPages.h"
#include "LogIn.h"
#include "PasswordChange.h"
#include "PasswordHash.h"
#include "store/Prompts.h"
#include "TUserDlg.h"
#include "UserFolders.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(const QString& caption, const char* name)
{
    auto* result = new QPushButton(caption);
    result->setObjectName(QLatin1String(name));
    return result;
}

QString text(const char* message)
{
    return QString::fromLatin1(message);
}

} // namespace

TUserLstDlg::TUserLstDlg(const QString& dataRoot, const QString& programFolder, store::Prompts& prompts,
                         QWidget* parent)
    : QDialog(parent), UserList(new QListWidget), EditBtn(button(QStringLiteral("&Edit"), "EditBtn")),
      NewBtn(button(QStringLiteral("&New"), "NewBtn")),
      DeleteBtn(button(QStringLiteral("&Delete"), "DeleteBtn")),
      CloseBtn(button(QStringLiteral("&Close"), "CloseBtn")),
      HelpBtn(button(QStringLiteral("&Help"), "HelpBtn")), m_dataRoot(dataRoot),
      m_programFolder(programFolder), m_prompts(prompts)
{
    setObjectName(QStringLiteral("UserLstDlg"));
    setWindowTitle(QStringLiteral("User Accounts"));
    setProperty("helpContext", helpContext);
    UserList->setObjectName(QStringLiteral("UserList"));
    auto* listLabel = new QLabel(QStringLiteral("User List:"));
    listLabel->setBuddy(UserList);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {EditBtn, NewBtn, DeleteBtn, CloseBtn, HelpBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(listLabel);
    list->addWidget(UserList);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list);
    layout->addLayout(buttons);
    resize(420, 300);

    connect(EditBtn, &QPushButton::clicked, this, &TUserLstDlg::editClicked);
    connect(UserList, &QListWidget::itemDoubleClicked, this, &TUserLstDlg::editClicked);
    connect(NewBtn, &QPushButton::clicked, this, &TUserLstDlg::newClicked);
    connect(DeleteBtn, &QPushButton::clicked, this, &TUserLstDlg::deleteClicked);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });

    // The damaged warning is shown only on opening; a later reload of a damaged file just shows an
    // empty list.
    if (reload(0) == security::AccountsFileState::Damaged)
        m_prompts.warning(text(security::AccountsDamagedWarning));
}

security::AccountsFileState TUserLstDlg::reload(quint16 selectedNumber)
{
    const security::AccountsFileState state = m_users.Load(m_dataRoot, m_programFolder);
    m_accounts = m_users.users();
    // stable_sort keeps file order among names that are equal without case, so the rows come back
    // in the same order on each reload.
    std::stable_sort(m_accounts.begin(), m_accounts.end(),
                     [](const security::TUserRec& a, const security::TUserRec& b) {
                         return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
                     });
    UserList->clear();
    // Row 0 stays selected when no account has selectedNumber, so reload(0) selects the first
    // name.
    int selected = 0;
    for (int i = 0; i < m_accounts.size(); ++i) {
        UserList->addItem(m_accounts[i].Name);
        if (m_accounts[i].Number == selectedNumber)
            selected = i;
    }
    if (!m_accounts.isEmpty())
        UserList->setCurrentRow(selected);
    EditBtn->setEnabled(!m_accounts.isEmpty());
    DeleteBtn->setEnabled(!m_accounts.isEmpty());
    return state;
}

const security::TUserRec* TUserLstDlg::selectedAccount() const
{
    const int row = UserList->currentRow();
    // The pointer points into m_accounts and is valid only until the next reload, so callers copy
    // what they need before anything reloads.
    return row >= 0 && row < m_accounts.size() ? &m_accounts[row] : nullptr;
}

bool TUserLstDlg::sealPassword(security::TUserRec& user)
{
    try {
        user.Password = security::SealPassword(user.Password);
        return true;
    } catch (const security::PasswordHashError&) {
        m_prompts.error(text(security::PasswordNotStoredMessage));
        return false;
    }
}

bool TUserLstDlg::update(const std::function<bool(security::TUserList&)>& change)
{
    const security::AccountsUpdate result = security::UpdateAccounts(m_dataRoot, m_programFolder, change);
    if (result == security::AccountsUpdate::Failed)
        m_prompts.error(text(security::AccountsNotSavedMessage));
    // Only Failed is reported. Unchanged, when the change found nothing to do, also returns false,
    // and the caller reloads.
    return result == security::AccountsUpdate::Written;
}

void TUserLstDlg::newClicked()
{
    TUserDlg dialog(this);
    dialog.setNewAccount();
    // The check runs against m_users as last read, which may be stale. The locked change below
    // checks the user ID and name again on the fresh list.
    dialog.setCheck(
        [this](const QString& name, const QString& userId) { return m_users.NameFault(name, userId, 0); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    security::TUserRec typed = dialog.account();
    if (!sealPassword(typed))
        return;
    security::TUserRec added;
    const bool written = update([&](security::TUserList& users) {
        // FindByID refuses an ID that was taken meanwhile. AddUser refuses a name that was taken
        // meanwhile, or a list with no number left.
        if (users.FindByID(typed.UserID) >= 0 ||
            !users.AddUser(typed.Name, typed.UserID, typed.Access, typed.Status, typed.Password))
            return false;
        // AddUser appends, so the last entry is the new account with its number and data folder.
        added = users.at(users.count() - 1);
        return true;
    });
    if (!written) {
        // The argument is evaluated before reload replaces m_accounts.
        reload(selectedAccount() ? selectedAccount()->Number : 0);
        return;
    }
    // Folders are made after the file is written and outside the lock. When that fails, the
    // account still stands and only a warning is shown.
    if (!security::CreateUserFolders(m_dataRoot, added))
        m_prompts.warning(text(security::UserFolderWarning));
    reload(added.Number);
}

void TUserLstDlg::editClicked()
{
    const security::TUserRec* selected = selectedAccount();
    if (!selected)
        return;
    const quint16 number = selected->Number;
    TUserDlg dialog(this);
    dialog.setAccount(*selected);
    dialog.setCheck([this, number](const QString& name, const QString& userId) {
        return m_users.NameFault(name, userId, number);
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    security::TUserRec typed = dialog.account();
    if (!sealPassword(typed))
        return;
    // The account is found by number, not by row or name, so a rename by another copy meanwhile is
    // still matched. If that copy deleted the account, the change returns false and nothing is
    // written.
    update([&](security::TUserList& users) {
        for (int i = 0; i < users.count(); ++i) {
            if (users.at(i).Number == number) {
                security::TUserRec& user = users[i];
                user.Name = typed.Name;
                user.UserID = typed.UserID;
                // Without a typed password, the file's current password stays, so a password that
                // another copy changed meanwhile is not overwritten.
                if (dialog.passwordTyped())
                    user.Password = typed.Password;
                user.Access = typed.Access;
                user.Status = typed.Status;
                return true;
            }
        }
        return false;
    });
    // Reloads whether or not the write succeeded, so the list always shows the file.
    reload(number);
}

bool TUserLstDlg::confirmDeletion()
{
    if (!m_prompts.askYesNo(text(DeleteQuestion)))
        return false;
    bool ok = false;
    const QString typed =
        QInputDialog::getText(this, QStringLiteral("Confirm User Deletion"), QStringLiteral("Type in YES:"),
                              QLineEdit::Normal, QString(), &ok);
    // A cancelled prompt leaves ok false. The text must be exactly "YES" in upper case.
    return ok && typed == QLatin1String("YES");
}

void TUserLstDlg::deleteClicked()
{
    const security::TUserRec* selected = selectedAccount();
    if (!selected || !confirmDeletion())
        return;
    const quint16 number = selected->Number;
    security::TUserRec removed;
    security::TUserList remaining;
    const bool written = update([&](security::TUserList& users) {
        for (int i = 0; i < users.count(); ++i) {
            if (users.at(i).Number == number) {
                removed = users.at(i);
                users.DeleteUser(i);
                // Copied inside the lock, after the deletion, so the folder check below uses the
                // same list that was written.
                remaining = users;
                return true;
            }
        }
        return false;
    });
    // Folders are removed only once the file no longer names the account; a failed write leaves
    // them in place.
    if (written)
        security::RemoveUserFolders(m_dataRoot, removed, remaining);
    reload(0);
}
