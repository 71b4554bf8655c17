/*
 * A modal confirmation that lets a run go ahead only when the user types YES and presses OK.
 * textsOf maps each ConfirmedAction to a window caption, a request line and a warning line.
 * setAction puts those on the window and its labels, and the static confirm builds a dialog,
 * applies them and runs it. The edit box upper-cases what is typed, so yes or Yes also count. The
 * overridden accept compares the box with the YES constant and ends the dialog as rejected on any
 * other text.
 */
#include "TDeleteDlg1.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// The exact text accept requires; with the three-character limit and the upper-casing, this is the
// only input that matches.
const QString confirmation = QStringLiteral("YES");
const QString undoneWarning = QStringLiteral("WARNING! This operation cannot be Undone!");

// Whatever is typed reads in capitals.
class UpperCaseValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Never rejects or holds back input: it rewrites the text in place and reports it Acceptable,
    // so lowercase typing shows as capitals and pasted text is taken upper-cased too.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

struct ActionTexts
{
    QString caption;
    QString request;
    QString warning;
};

// Every action keeps the Confirm Action caption except DeleteDatabase, which uses the shorter
// Confirm; every action but DeleteRecord shares the generic undone warning.
ActionTexts textsOf(ConfirmedAction action)
{
    const QString caption = QStringLiteral("Confirm Action");
    switch (action) {
    case ConfirmedAction::DeleteRecord:
        return {caption, QStringLiteral("If you want to Delete the selected Record please"),
                QStringLiteral("WARNING! Record Deletion cannot be Undone!")};
    case ConfirmedAction::DeleteDatabase:
        return {QStringLiteral("Confirm"), QStringLiteral("If you want to Delete the Database please"),
                undoneWarning};
    case ConfirmedAction::DeleteAllRecords:
        return {caption, QStringLiteral("If you want to Delete All Records please"), undoneWarning};
    case ConfirmedAction::RepairDataFile:
        return {caption, QStringLiteral("If you want to Repair the Data File please"), undoneWarning};
    case ConfirmedAction::BackupDataFile:
        return {caption, QStringLiteral("If you want to Backup the Data File please"), undoneWarning};
    case ConfirmedAction::RestoreDataFile:
        return {caption, QStringLiteral("If you want to Restore data from the Backup file please"),
                undoneWarning};
    case ConfirmedAction::DeleteDisplayedRecords:
        return {caption, QStringLiteral("If you want to Delete All Displayed Records please"), undoneWarning};
    }
    // Reached only for a value outside the listed enumerators; the window then gets an empty
    // caption and empty texts.
    return {};
}

} // namespace

TDeleteDlg1::TDeleteDlg1(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeleteDlg1"));
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel;
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("type in 'YES':"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel;
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Three characters is just room for YES; longer input cannot be typed, so the comparison in
    // accept never sees trailing text.
    Edit1->setMaxLength(3);
    Edit1->setValidator(new UpperCaseValidator(Edit1));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(Label2);
    panelLayout->addWidget(Edit1);
    panelLayout->addWidget(Label3);

    auto* buttons = new QDialogButtonBox;
    OKBtn = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // As the default button, Enter in the edit box presses OK, which still goes through the YES
    // check in accept.
    OKBtn->setDefault(true);
    CancelBtn = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TDeleteDlg1::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TDeleteDlg1::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(buttons);
    // Gives a freshly built dialog the record-deletion texts, so it has wording even when the
    // caller never calls setAction.
    setAction(ConfirmedAction::DeleteRecord);
}

void TDeleteDlg1::SetTexts(const QString& request, const QString& warning)
{
    Label1->setText(request);
    Label3->setText(warning);
}

void TDeleteDlg1::setAction(ConfirmedAction action)
{
    const ActionTexts texts = textsOf(action);
    setWindowTitle(texts.caption);
    SetTexts(texts.request, texts.warning);
}

bool TDeleteDlg1::confirm(ConfirmedAction action, QWidget* parent)
{
    TDeleteDlg1 dialog(parent);
    dialog.setAction(action);
    // The dialog lives on the stack and is destroyed on return; exec blocks until OK or Cancel,
    // and only the YES path of accept yields Accepted.
    return dialog.exec() == QDialog::Accepted;
}

void TDeleteDlg1::accept()
{
    // Any other text, including an empty box, turns OK into a rejection instead of leaving the
    // dialog open.
    if (Edit1->text() == confirmation)
        QDialog::accept();
    else
        reject();
}

void TDeleteDlg1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show handling so the user can type YES straight away.
    Edit1->setFocus();
}
