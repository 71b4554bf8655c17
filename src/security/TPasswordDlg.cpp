/*
 * Provides a one-box password window, the PasswordQuestions implementation that opens one such
 * window per question, and the Password command. The command runs ChangeOwnPassword with these
 * windows and with WidgetPrompts on the same parent.
 */
#include "TPasswordDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPasswordDlg::TPasswordDlg(QWidget* parent)
    : QDialog(parent), Label1(new QLabel(QString::fromLatin1(security::NewPasswordLabel))),
      PasswordEdit(new QLineEdit)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Password Dialog"));
    setProperty("helpContext", helpContext);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    // This is the same limit that AskNewPassword cuts answers to.
    PasswordEdit->setMaxLength(security::PasswordLength);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    Label1->setBuddy(PasswordEdit);

    auto* buttons = new QDialogButtonBox;
    OKBtn = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    HelpBtn = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(PasswordEdit);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

QString TPasswordDlg::password() const
{
    return PasswordEdit->text();
}

std::optional<QString> DialogPasswordQuestions::askPassword(const QString& label)
{
    // A new window for each question means no earlier answer stays in the box.
    TPasswordDlg dialog(m_parent);
    dialog.Label1->setText(label);
    // Cancel gives nothing. OK on an empty box gives an empty string, which goes on as an empty
    // new password, meaning no password.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

void PasswordCommand(store::Session& session, QWidget* parent)
{
    DialogPasswordQuestions questions(parent);
    WidgetPrompts prompts(parent);
    // The result is not used: the person learns the outcome through the prompts.
    security::ChangeOwnPassword(session, questions, prompts);
}
