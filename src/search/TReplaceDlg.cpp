/*
 * A replace window that builds a ReplaceRequest from the chosen field, a mode, a value and a start
 * point, and hands it to a ReplaceRun over the browse table. updateChoices keeps the form
 * consistent after every change. It forbids substring and counter modes for memo and date fields,
 * shows the value editor that fits the field's kind and switches the second box between a
 * substring and a start number. It enables Replace only when a field is chosen and a value given.
 * Replace checks the value and asks for confirmation. It then runs with events pumped and reports
 * the counts, adding an activity log entry when records were replaced.
 */
#include "TReplaceDlg.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "editors/FieldInputGuard.h"
#include "editors/TDateEdit.h"
#include "editors/TMemoEdit.h"
#include "EventPump.h"
#include "FindHooks.h"
#include "ReplaceRun.h"
#include "security/ActivityLog.h"
#include "store/Prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using search::FieldClass;
using search::ReplaceRequest;

TReplaceDlg::TReplaceDlg(dbase::Table& browse, const QList<search::SearchField>& fields,
                         search::TFilterList* filters, security::ActivityLog* log,
                         std::function<QString()> databaseName, store::Prompts& prompts,
                         QWidget* recordWindow)
    : ToolWindow(recordWindow, helpContext), FieldList(new QComboBox),
      ModeGroup(new QGroupBox(QStringLiteral("Replace Mode"))), SecondLabel(new QLabel),
      SecondEdit(new QLineEdit), ValueLabel(new QLabel(QStringLiteral("Replace With:"))),
      OneLineEdit(new QLineEdit), MemoEdit(new TMemoEdit), DateEdit(new TDateEdit),
      StartGroup(new QGroupBox(QStringLiteral("Start Replacing From"))),
      FromCurrent(new QRadioButton(QStringLiteral("Current Record"))),
      FromFirst(new QRadioButton(QStringLiteral("First Record"))), CounterLabel(new QLabel),
      ReplaceBtn(new QPushButton(QStringLiteral("&Replace"))),
      StopBtn(new QPushButton(QStringLiteral("&Stop"))), CloseBtn(new QPushButton(QStringLiteral("&Close"))),
      HelpBtn(new QPushButton(QStringLiteral("&Help"))),
      m_run(std::make_unique<search::ReplaceRun>(browse, filters)), m_fields(fields), m_log(log),
      m_databaseName(std::move(databaseName)), m_prompts(prompts)
{
    setObjectName(QStringLiteral("ReplaceDlg"));
    setWindowTitle(QStringLiteral("Replace"));
    buildWindow();
    // Sets the first field's editors and the Replace button before the window is shown.
    updateChoices();
}

TReplaceDlg::~TReplaceDlg() = default;

void TReplaceDlg::Stop()
{
    m_run->Stop();
}

void TReplaceDlg::setHooks(const search::ReplaceHooks& hooks)
{
    // Only the two hook functions are kept. Either may be empty, and Replace checks each before
    // calling it.
    m_beforeReplace = hooks.BeforeReplace;
    m_afterReplace = hooks.AfterReplace;
}

void TReplaceDlg::buildWindow()
{
    FieldList->setObjectName(QStringLiteral("FieldList"));
    for (const search::SearchField& field : m_fields)
        FieldList->addItem(field.caption);
    FieldList->setToolTip(QStringLiteral("Select Which Fields Should Be Replaced"));
    auto* modes = new QVBoxLayout(ModeGroup);
    // A mode's index is its position here. mode() returns that index and it is compared with
    // ReplaceRequest's constants, so this order must match them.
    for (const char* caption :
         {"Replace Entire Field Contents", "Replace Substring Only", "Auto-Increment", "Auto-Decrement"}) {
        Modes.append(new QRadioButton(QString::fromLatin1(caption)));
        modes->addWidget(Modes.last());
    }
    Modes.first()->setChecked(true);
    DateEdit->setLockWhenDisabled(false);
    DateEdit->hideFontColorItems();
    editors::FieldInputGuard::install(OneLineEdit);
    auto* start = new QVBoxLayout(StartGroup);
    start->addWidget(FromCurrent);
    start->addWidget(FromFirst);
    FromCurrent->setChecked(true);
    ReplaceBtn->setToolTip(QStringLiteral("Start Replacing"));
    StopBtn->setToolTip(QStringLiteral("Stop Replacing"));
    ReplaceBtn->setDefault(true);
    StopBtn->setEnabled(false);

    auto* fieldLabel = new QLabel(QStringLiteral("Field To Be Replaced:"));
    fieldLabel->setBuddy(FieldList);
    auto* left = new QGridLayout;
    left->addWidget(fieldLabel, 0, 0, 1, 2);
    left->addWidget(FieldList, 1, 0, 1, 2);
    left->addWidget(ModeGroup, 2, 0, 1, 2);
    left->addWidget(SecondLabel, 3, 0, 1, 2);
    left->addWidget(SecondEdit, 4, 0, 1, 2);
    left->addWidget(ValueLabel, 5, 0, 1, 2);
    left->addWidget(OneLineEdit, 6, 0, 1, 2);
    left->addWidget(MemoEdit, 7, 0, 1, 2);
    left->addWidget(DateEdit, 8, 0, 1, 2);
    left->addWidget(StartGroup, 9, 0, 1, 2);
    left->addWidget(new QLabel(QStringLiteral("Current Record:")), 10, 0);
    left->addWidget(CounterLabel, 10, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {ReplaceBtn, StopBtn, CloseBtn, HelpBtn})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(FieldList, &QComboBox::currentIndexChanged, this, &TReplaceDlg::updateChoices);
    // toggled fires for the button switched off and for the one switched on; only the second
    // updates, so each switch updates once.
    for (QRadioButton* button : Modes)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                updateChoices();
        });
    // Typing in any value editor re-checks whether Replace can be enabled.
    connect(OneLineEdit, &QLineEdit::textChanged, this, &TReplaceDlg::updateChoices);
    connect(MemoEdit, &QPlainTextEdit::textChanged, this, &TReplaceDlg::updateChoices);
    connect(DateEdit, &QLineEdit::textChanged, this, &TReplaceDlg::updateChoices);
    connect(ReplaceBtn, &QPushButton::clicked, this, &TReplaceDlg::Replace);
    connect(StopBtn, &QPushButton::clicked, this, &TReplaceDlg::Stop);
    // Close only hides the window, so it and its run object survive to be shown again.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::hide);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
}

void TReplaceDlg::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    // The choices are refreshed on every show, since the field list and the editors may have
    // changed while the window was hidden.
    updateChoices();
    placeBesideRecordWindow();
}

int TReplaceDlg::mode() const
{
    for (int i = 0; i < Modes.size(); ++i)
        if (Modes.at(i)->isChecked())
            return i;
    // No button checked counts as a whole-field replace.
    return ReplaceRequest::EntireField;
}

const search::SearchField* TReplaceDlg::chosenField() const
{
    const int entry = FieldList->currentIndex();
    // A current index of -1, from an empty field list, gives nullptr.
    return entry >= 0 && entry < m_fields.size() ? &m_fields.at(entry) : nullptr;
}

void TReplaceDlg::updateChoices()
{
    // Setting buttons, clearing text and changing validators below emit signals that call this
    // slot again. The flag stops those nested calls.
    if (m_updating)
        return;
    m_updating = true;
    const search::SearchField* field = chosenField();
    // With no field chosen the form behaves as for a text field.
    const FieldClass kind = field ? field->kind : FieldClass::Text;
    // Substrings and counters make no sense in a memo or a date.
    if (mode() != ReplaceRequest::EntireField && (kind == FieldClass::Memo || kind == FieldClass::Date))
        Modes.first()->setChecked(true);
    const int chosen = mode();
    // Whole-field and substring modes need a replacement value; the counter modes do not.
    const bool needsValue = chosen <= ReplaceRequest::Substring;
    ValueLabel->setVisible(needsValue);
    MemoEdit->setVisible(needsValue && kind == FieldClass::Memo);
    DateEdit->setVisible(needsValue && kind == FieldClass::Date);
    OneLineEdit->setVisible(needsValue && kind != FieldClass::Memo && kind != FieldClass::Date);
    // The whole field's text is typed here; a substring's replacement may make it longer, which fails the
    // record instead.
    editors::FieldInputGuard::of(OneLineEdit)
        ->setMaxLength(
            field && kind == FieldClass::Text && chosen == ReplaceRequest::EntireField ? field->width : 0);
    const bool counting = chosen >= ReplaceRequest::AutoIncrement;
    SecondLabel->setVisible(chosen != ReplaceRequest::EntireField);
    SecondEdit->setVisible(chosen != ReplaceRequest::EntireField);
    SecondLabel->setText(counting ? QStringLiteral("Start From:") : QStringLiteral("Substring To Replace:"));
    // Entering a counter mode keeps the start text only if it is an integer: "12" stays and "abc"
    // is cleared. A digits-only validator is installed once. Leaving the counter modes deletes it,
    // so a substring may hold any text.
    if (counting) {
        bool isInteger = false;
        SecondEdit->text().toInt(&isInteger);
        if (!isInteger)
            SecondEdit->clear();
        if (!SecondEdit->validator())
            SecondEdit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), SecondEdit));
    } else if (SecondEdit->validator()) {
        delete SecondEdit->validator();
        SecondEdit->setValidator(nullptr);
    }
    bool hasValue = true;
    if (needsValue) {
        if (kind == FieldClass::Memo)
            hasValue = MemoEdit->document()->lineCount() > 0 && !MemoEdit->toPlainText().isEmpty();
        else if (kind == FieldClass::Date)
            hasValue = !DateEdit->isBlank();
        else
            hasValue = !OneLineEdit->text().isEmpty();
    }
    ReplaceBtn->setEnabled(field && hasValue);
    m_updating = false;
}

// Requires a chosen field, which Replace checks first. Every editor's value is copied whatever the
// mode. The substring is left empty outside substring mode. counterStart is 0 when the box does
// not hold a number.
ReplaceRequest TReplaceDlg::request() const
{
    ReplaceRequest request;
    request.column = chosenField()->column;
    request.mode = mode();
    request.substring = request.mode == ReplaceRequest::Substring ? SecondEdit->text() : QString();
    request.text = OneLineEdit->text();
    // "a\nb" gives two lines, and an empty memo gives one empty line.
    request.lines = MemoEdit->toPlainText().split(QLatin1Char('\n'));
    request.date = DateEdit->date();
    request.fromFirstRecord = FromFirst->isChecked();
    request.counterStart = SecondEdit->text().toInt();
    return request;
}

// Counter modes always pass. A date must be valid. Other values are checked for unstorable
// characters, then, for a whole text field, against its width: 12 characters in a 10-wide field
// fail. On failure the error is shown and focus goes to the editor at fault.
bool TReplaceDlg::valueCanBeStored()
{
    const search::SearchField& field = *chosenField();
    const int chosen = mode();
    if (chosen > ReplaceRequest::Substring)
        return true;
    if (field.kind == FieldClass::Date) {
        if (DateEdit->isValidDate())
            return true;
        // Leaving the date box may have said so already.
        if (!DateEdit->invalidDateReported())
            m_prompts.error(QStringLiteral("Invalid Date!"));
        DateEdit->setFocus();
        return false;
    }
    QWidget* box = field.kind == FieldClass::Memo ? static_cast<QWidget*>(MemoEdit) : OneLineEdit;
    const QString text = field.kind == FieldClass::Memo ? MemoEdit->toPlainText() : OneLineEdit->text();
    QString message = messages::unstorableCharactersMessage(text);
    if (message.isEmpty() && field.kind == FieldClass::Text && chosen == ReplaceRequest::EntireField &&
        text.size() > field.width)
        message = editors::FieldInputGuard::tooLongMessage(field.width, text.size());
    if (message.isEmpty())
        return true;
    m_prompts.error(message);
    box->setFocus();
    return false;
}

void TReplaceDlg::Replace()
{
    // The checks run in order and stop at the first refusal, so confirmation is asked only for a
    // value that can be stored.
    if (!chosenField() || !valueCanBeStored() ||
        !m_prompts.askYesNo(QString::fromLatin1(ConfirmQuestion), helpContext))
        return;
    // The search window is closed before any record changes.
    if (closeSearchWindow)
        closeSearchWindow();
    ReplaceRequest wanted = request();
    // The before hook, given the request's filter scope, can veto the run. The after hook still
    // runs whether the run was vetoed or not.
    if (!m_beforeReplace || m_beforeReplace(wanted.filterScope)) {
        beginRun(StopBtn);
        search::EventPump pump;
        pump.beforeEvents = [this] { CounterLabel->setText(QString::number(m_run->RecordsVisited + 1)); };
        // yield refers to the local pump, so it is cleared before pump goes out of scope.
        m_run->yield = [&pump] { pump(); };
        const auto outcome = static_cast<int>(m_run->Run(wanted));
        m_run->yield = nullptr;
        endRun(StopBtn);
        report(outcome);
    }
    if (m_afterReplace)
        m_afterReplace();
}

void TReplaceDlg::report(int outcome)
{
    using Outcome = search::ReplaceRun::Outcome;
    // A table that could not be opened only gets the error, and the counter is left as it was.
    if (outcome == static_cast<int>(Outcome::CannotOpen)) {
        m_prompts.error(QString::fromLatin1(CannotOpenMessage));
        return;
    }
    // A stopped run shows the last record it visited, counted from one, and gives no summary.
    if (outcome == static_cast<int>(Outcome::Stopped)) {
        CounterLabel->setText(QString::number(m_run->RecordsVisited + 1));
        return;
    }
    if (m_run->ReplacedCount > 0) {
        m_prompts.information(QStringLiteral("%1 records were Replaced.\n%2 records failed the Replace.")
                                  .arg(m_run->ReplacedCount)
                                  .arg(m_run->FailedCount));
        // The log entry is written only when records were replaced and a log is present. If it
        // cannot be saved, that is reported as well.
        if (m_log && !m_log->AddEntry(m_databaseName ? m_databaseName() : QString(),
                                      QStringLiteral("%1 Records Replaced.").arg(m_run->ReplacedCount)))
            m_prompts.error(QString::fromLatin1(security::ActivityLog::SaveErrorMessage));
    } else {
        m_prompts.information(QString::fromLatin1(NothingReplacedMessage));
    }
    // A finished run clears the counter.
    CounterLabel->clear();
}
