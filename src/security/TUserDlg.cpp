/*
 * Edits one account record. The setters fill the boxes and radio buttons from a TUserRec or from
 * new-account defaults, and account() reads them back into a new TUserRec. accept() keeps the
 * window open until the name and user ID pass the checks. The password box always starts empty, so
 * the caller uses passwordTyped to tell whether a new password should be set.
 */
#include "TUserDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit* box(const char* name, int length)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    // A length of 0 keeps Qt's default limit; only the read-only data folder box uses it.
    if (length > 0)
        edit->setMaxLength(length);
    return edit;
}

QRadioButton* choice(const QString& caption, const char* name, QBoxLayout* layout)
{
    auto* button = new QRadioButton(caption);
    button->setObjectName(QLatin1String(name));
    // Each button is added to the layout of its group box, so the buttons in one group share a
    // parent and exclude one another.
    layout->addWidget(button);
    return button;
}

} // namespace

TUserDlg::TUserDlg(QWidget* parent)
    : QDialog(parent), NameEdit(box("NameEdit", security::TUserRec::NameLength)),
      UserIdEdit(box("UserIdEdit", security::TUserRec::UserIdLength)),
      PasswordEdit(box("PasswordEdit", PasswordLength)),
      DataDirLabel(new QLabel(QStringLiteral("Data Directory:"))), DataDirEdit(box("DataDirEdit", 0)),
      AccessGroup(new QGroupBox(QStringLiteral("Public Files Access Rights"))),
      StatusGroup(new QGroupBox(QStringLiteral("Current Status")))
{
    setObjectName(QStringLiteral("UserDlg"));
    setWindowTitle(QStringLiteral("User Account"));
    setProperty("helpContext", helpContext);
    // What is typed shows while it is typed, so that the supervisor sees it once.
    PasswordEdit->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    // The data folder is only shown; account() does not read it back.
    DataDirEdit->setReadOnly(true);

    auto* accessLayout = new QVBoxLayout(AccessGroup);
    ReadWriteBtn = choice(QStringLiteral("Read and Write"), "ReadWriteBtn", accessLayout);
    ReadOnlyBtn = choice(QStringLiteral("Read Only"), "ReadOnlyBtn", accessLayout);
    NoneBtn = choice(QStringLiteral("None"), "NoneBtn", accessLayout);
    auto* statusLayout = new QVBoxLayout(StatusGroup);
    ActiveBtn = choice(QStringLiteral("Active"), "ActiveBtn", statusLayout);
    NotActiveBtn = choice(QStringLiteral("Not Active"), "NotActiveBtn", statusLayout);
    statusLayout->addStretch();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), NameEdit);
    form->addRow(QStringLiteral("User ID:"), UserIdEdit);
    form->addRow(QStringLiteral("Password:"), PasswordEdit);
    form->addRow(DataDirLabel, DataDirEdit);
    auto* groups = new QHBoxLayout;
    groups->addWidget(AccessGroup);
    groups->addWidget(StatusGroup);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TUserDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { help::showContext(helpContext); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(groups);
    layout->addWidget(buttons);
}

void TUserDlg::setNewAccount()
{
    // A new account has no data folder yet, so its label and box are hidden.
    DataDirLabel->hide();
    DataDirEdit->hide();
    ActiveBtn->setChecked(true);
    ReadWriteBtn->setChecked(true);
}

void TUserDlg::setAccount(const security::TUserRec& user)
{
    NameEdit->setText(user.Name);
    UserIdEdit->setText(user.UserID);
    // The stored password is never put in the box; an empty box means "leave it".
    PasswordEdit->clear();
    DataDirEdit->setText(user.DataDir);
    const QList<QRadioButton*> access = {ReadWriteBtn, ReadOnlyBtn, NoneBtn};
    // user.Access indexes the three access buttons, and any value outside 0 to 2 checks None.
    // Example: Access 1 checks Read Only.
    access.value(user.Access, NoneBtn)->setChecked(true);
    (user.isActive() ? ActiveBtn : NotActiveBtn)->setChecked(true);
}

security::TUserRec TUserDlg::account() const
{
    security::TUserRec user;
    user.Name = NameEdit->text();
    user.UserID = UserIdEdit->text();
    user.Password = PasswordEdit->text();
    // If no setter checked any button, the record gets AccessNone and, below, StatusNotActive.
    user.Access = ReadWriteBtn->isChecked()  ? security::TUserRec::AccessReadWrite
                  : ReadOnlyBtn->isChecked() ? security::TUserRec::AccessReadOnly
                                             : security::TUserRec::AccessNone;
    user.Status =
        ActiveBtn->isChecked() ? security::TUserRec::StatusActive : security::TUserRec::StatusNotActive;
    return user;
}

bool TUserDlg::passwordTyped() const
{
    return !PasswordEdit->text().isEmpty();
}

void TUserDlg::accept()
{
    const QString name = NameEdit->text();
    const QString userId = UserIdEdit->text();
    // With an empty name or user ID, OK does nothing and shows no message.
    if (name.isEmpty() || userId.isEmpty())
        return;
    // Both texts must pass messages::isStorableText before the caller's check runs.
    if (!messages::isStorableText(this, name) || !messages::isStorableText(this, userId))
        return;
    if (m_check) {
        // The caller's check gets the final texts. A non-empty answer is shown as a warning and
        // the window stays open; with no check set, only the tests above apply.
        const QString fault = m_check(name, userId);
        if (!fault.isEmpty()) {
            messages::warning(this, fault);
            return;
        }
    }
    QDialog::accept();
}
