/*
 * A search window that sits beside the record window and drives a FindSearch over the browse
 * table. It restores the last search's choices from one record shared for the whole program run
 * and saves them back on close. Every run goes through runStep, which loads the field, text and
 * skip-memo choice into the search and lets events run while it works. Find, FindNext and
 * FindPrevious step one match at a time, while non-stop mode marks the whole table in one pass.
 * Next and Previous stay disabled until a run finds a record, and any edit to the text, field or
 * mode disables them again.
 */
#include "TFindDlg.h"

#include "controls/HelpPages.h"
#include "EventPump.h"
#include "FindSearch.h"
#include "store/Prompts.h"
#include "TFilterList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

// The choices of the last search, kept while the program runs.
struct SearchSettings
{
    // The text and history are saved from the combo box. history is its item list, newest first,
    // because Find inserts each search at the top.
    QString text;
    QStringList history;
    // Index into FieldList, where entry 0 is the all-fields entry.
    int fieldEntry = 0;
    bool fromEnd = false;
    bool skipMemos = false;
};

// A function-local static, created on first use, so every dialog opened during the run shares one
// set of choices.
SearchSettings& lastSearch()
{
    static SearchSettings settings;
    return settings;
}

} // namespace

TFindDlg::TFindDlg(dbase::Table& browse, const QList<search::SearchField>& fields,
                   search::TFilterList* filters, std::function<int()> dateFormat, store::Prompts& prompts,
                   QWidget* recordWindow)
    : ToolWindow(recordWindow, helpContext), FieldList(new QComboBox), TextBox(new QComboBox),
      StartFrom(new QGroupBox(QStringLiteral("Start From"))),
      FromBeginning(new QRadioButton(QStringLiteral("Beginning"))),
      FromEnd(new QRadioButton(QStringLiteral("End"))),
      SkipMemos(new QCheckBox(QStringLiteral("Don't Search Multiline Fields"))),
      NonStopMode(new QCheckBox(QStringLiteral("Non-Stop Search Mode"))), LetterLabel(new QLabel),
      CounterLabel(new QLabel), FindBtn(new QPushButton(QStringLiteral("&Find"))),
      NextBtn(new QPushButton(QStringLiteral("Find &Next"))),
      PrevBtn(new QPushButton(QStringLiteral("Find &Previous"))),
      StopBtn(new QPushButton(QStringLiteral("&Stop"))), CloseBtn(new QPushButton(QStringLiteral("&Close"))),
      HelpBtn(new QPushButton(QStringLiteral("&Help"))),
      m_search(std::make_unique<search::FindSearch>(browse, std::move(dateFormat))), m_fields(fields),
      m_filters(filters), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FindDlg"));
    setWindowTitle(QStringLiteral("Search"));
    // The window is deleted when it closes, so closeEvent copies its choices into lastSearch
    // before it goes.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    // Runs after buildWindow so that the slots are connected and restoring the field index updates
    // the skip-memo box.
    restoreSettings();
}

TFindDlg::~TFindDlg() = default;

void TFindDlg::setHooks(const search::FindHooks& hooks)
{
    m_search->hooks = hooks;
}

void TFindDlg::Stop()
{
    m_search->Stop();
}

void TFindDlg::buildWindow()
{
    FieldList->setObjectName(QStringLiteral("FieldList"));
    // Entry 0 searches all fields; entry n stands for m_fields[n - 1], which prepareSearch relies
    // on.
    FieldList->addItem(QString::fromLatin1(AllFieldsEntry));
    for (const search::SearchField& field : m_fields)
        FieldList->addItem(field.caption);
    FieldList->setToolTip(QStringLiteral("Select Which Fields Should Be Searched"));
    TextBox->setObjectName(QStringLiteral("TextBox"));
    TextBox->setEditable(true);
    // Typed text is not added to the list by the combo box; Find keeps the history itself.
    TextBox->setInsertPolicy(QComboBox::NoInsert);
    TextBox->lineEdit()->setMaxLength(maxTextLength);
    TextBox->setToolTip(QStringLiteral("Enter Text You Want To Search For"));
    StartFrom->setToolTip(QStringLiteral("Determines Search Direction"));
    FromBeginning->setToolTip(QStringLiteral("Start Search From Beginning or End of File"));
    FromEnd->setToolTip(FromBeginning->toolTip());
    SkipMemos->setToolTip(QStringLiteral("Search is Faster if Checked"));
    NonStopMode->setToolTip(QStringLiteral("Search Through Entire Database In One Pass"));
    NextBtn->setToolTip(QStringLiteral("Find Next Record"));
    PrevBtn->setToolTip(QStringLiteral("Find Previous Record"));
    StopBtn->setToolTip(QStringLiteral("Stop Searching"));
    CloseBtn->setToolTip(QStringLiteral("Close Search Window"));
    HelpBtn->setToolTip(QStringLiteral("Display Help Window"));
    FindBtn->setDefault(true);

    auto* direction = new QVBoxLayout(StartFrom);
    direction->addWidget(FromBeginning);
    direction->addWidget(FromEnd);
    auto* fieldLabel = new QLabel(QStringLiteral("Fields To Be Searched:"));
    fieldLabel->setBuddy(FieldList);
    auto* textLabel = new QLabel(QStringLiteral("Text To Search For:"));
    textLabel->setBuddy(TextBox);
    auto* left = new QGridLayout;
    left->addWidget(fieldLabel, 0, 0, 1, 3);
    left->addWidget(FieldList, 1, 0, 1, 3);
    left->addWidget(textLabel, 2, 0, 1, 3);
    left->addWidget(TextBox, 3, 0, 1, 3);
    left->addWidget(StartFrom, 4, 0, 2, 1);
    left->addWidget(SkipMemos, 4, 1, 1, 2);
    left->addWidget(NonStopMode, 5, 1, 1, 2);
    left->addWidget(new QLabel(QStringLiteral("Current Record:")), 6, 0);
    left->addWidget(LetterLabel, 6, 1);
    left->addWidget(CounterLabel, 6, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {FindBtn, NextBtn, PrevBtn, StopBtn, CloseBtn, HelpBtn})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    connect(FieldList, &QComboBox::currentIndexChanged, this, &TFindDlg::fieldChosen);
    connect(TextBox, &QComboBox::editTextChanged, this, &TFindDlg::searchChanged);
    connect(NonStopMode, &QCheckBox::toggled, this, &TFindDlg::nonStopToggled);
    // Only a choice made while all fields are listed is remembered. With a single field chosen the
    // box is forced off, and that must not overwrite the user's choice.
    connect(SkipMemos, &QCheckBox::toggled, this, [this](bool on) {
        if (FieldList->currentIndex() == 0)
            m_skipMemosChoice = on;
    });
    connect(FindBtn, &QPushButton::clicked, this, &TFindDlg::Find);
    connect(NextBtn, &QPushButton::clicked, this, &TFindDlg::FindNext);
    connect(PrevBtn, &QPushButton::clicked, this, &TFindDlg::FindPrevious);
    connect(StopBtn, &QPushButton::clicked, this, &TFindDlg::Stop);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
}

void TFindDlg::restoreSettings()
{
    const SearchSettings& settings = lastSearch();
    // The remembered choice is set before the field index so that fieldChosen checks the box from
    // it.
    m_skipMemosChoice = settings.skipMemos;
    SkipMemos->setChecked(settings.skipMemos);
    // A saved entry past the end is pulled back. With three fields there are four entries, so a
    // saved 5 becomes 3. The list always holds the all-fields entry, so the upper bound is never
    // below 0.
    FieldList->setCurrentIndex(std::clamp(settings.fieldEntry, 0, static_cast<int>(FieldList->count()) - 1));
    // Called directly because setCurrentIndex signals only on a change; moving from 0 to 0 would
    // not run fieldChosen.
    fieldChosen();
    (settings.fromEnd ? FromEnd : FromBeginning)->setChecked(true);
    TextBox->addItems(settings.history);
    TextBox->setEditText(settings.text);
    // No search has run in this window yet, so there is nothing to continue or stop. Non-stop mode
    // is never carried over between openings.
    NextBtn->setEnabled(false);
    PrevBtn->setEnabled(false);
    StopBtn->setEnabled(false);
    NonStopMode->setChecked(false);
}

void TFindDlg::saveSettings()
{
    SearchSettings& settings = lastSearch();
    // The remembered choice is saved rather than the box, which is unchecked whenever a single
    // field is chosen.
    settings.skipMemos = m_skipMemosChoice;
    settings.text = TextBox->currentText();
    settings.history.clear();
    for (int i = 0; i < TextBox->count(); ++i)
        settings.history.append(TextBox->itemText(i));
    settings.fieldEntry = FieldList->currentIndex();
    settings.fromEnd = FromEnd->isChecked();
}

void TFindDlg::showEvent(QShowEvent* event)
{
    ToolWindow::showEvent(event);
    placeBesideRecordWindow();
    TextBox->setFocus();
}

void TFindDlg::closeEvent(QCloseEvent* event)
{
    if (running()) {
        // The run is still on the stack: it ends first, and the window stays.
        m_search->Stop();
        event->ignore();
        return;
    }
    saveSettings();
    // The hooks are dropped so the search no longer calls into them once the window is gone.
    m_search->hooks = {};
    QWidget::closeEvent(event); // not the dialog's, which would reject, and rejecting closes
}

void TFindDlg::fieldChosen()
{
    // An index of -1, when no entry is current, counts as all fields.
    const bool allFields = FieldList->currentIndex() <= 0;
    // A single field is searched whatever its kind, memos too.
    SkipMemos->setEnabled(allFields);
    // The choice is read before setChecked and put back after it, so the toggled handler cannot
    // replace it.
    const bool choice = m_skipMemosChoice;
    SkipMemos->setChecked(allFields && choice);
    m_skipMemosChoice = choice;
    searchChanged();
}

void TFindDlg::nonStopToggled(bool on)
{
    // A non-stop run always goes forward from the first record, so the direction box is forced to
    // Beginning and then disabled.
    if (on) {
        FromBeginning->setChecked(true);
        m_search->Forward = true;
    }
    StartFrom->setEnabled(!on);
    searchChanged();
}

void TFindDlg::searchChanged()
{
    // Any change to the field, text or mode means a FindNext or FindPrevious would no longer
    // continue the same search.
    NextBtn->setEnabled(false);
    PrevBtn->setEnabled(false);
}

void TFindDlg::prepareSearch()
{
    const int entry = FieldList->currentIndex();
    m_search->setField(entry <= 0 ? search::FindSearch::AllFields : m_fields.at(entry - 1).column);
    m_search->setSkipMemos(SkipMemos->isChecked());
    m_search->setText(TextBox->currentText());
}

void TFindDlg::showCounter()
{
    // A zero letter shows nothing. The counter is zero-based, so a RecordCounter of 0 shows as
    // "1".
    LetterLabel->setText(m_search->CurrentLetter ? QString(QChar(m_search->CurrentLetter)) : QString());
    CounterLabel->setText(QString::number(m_search->RecordCounter + 1));
}

// Every step is bracketed by beginRun and endRun around the Stop button. While the step runs, the
// search's yield pumps events and refreshes the counter first. yield captures the local pump by
// reference, so it is cleared before pump goes out of scope. prepareSearch runs each time, so the
// current field and text always apply.
int TFindDlg::runStep(const std::function<int()>& step)
{
    beginRun(StopBtn);
    search::EventPump pump;
    pump.beforeEvents = [this] { showCounter(); };
    m_search->yield = [&pump] { pump(); };
    prepareSearch();
    const int outcome = step();
    m_search->yield = nullptr;
    endRun(StopBtn);
    return outcome;
}

void TFindDlg::Find()
{
    const QString text = TextBox->currentText();
    if (text.isEmpty()) {
        m_prompts.information(QString::fromLatin1(EnterTextMessage));
        return;
    }
    // An exact, case-sensitive earlier copy is removed and the text put at the top, which keeps
    // the history newest first and free of duplicates. setEditText puts the typed text back after
    // the list changes.
    const int old = TextBox->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (old >= 0)
        TextBox->removeItem(old);
    TextBox->insertItem(0, text);
    TextBox->setEditText(text);
    // "Beginning" means forward and "End" means backward.
    const bool forward = FromBeginning->isChecked();
    if (NonStopMode->isChecked()) {
        runNonStop();
        return;
    }
    // After a forward Find succeeds only Next is enabled, and after a backward one only Previous.
    if (showOutcome(runStep([this, forward] { return static_cast<int>(m_search->Find(forward)); })))
        (forward ? NextBtn : PrevBtn)->setEnabled(true);
}

// On success the opposite direction is enabled too. After Find forward enables Next, a successful
// FindNext also enables Previous.
void TFindDlg::continueSearch(bool forward)
{
    if (showOutcome(runStep([this, forward] {
            return static_cast<int>(forward ? m_search->FindNext() : m_search->FindPrevious());
        })))
        (forward ? PrevBtn : NextBtn)->setEnabled(true);
}

// True only for Found. NotFound clears the labels, disables the button for the direction just
// searched and says so. Any other outcome returns false silently and leaves the buttons as they
// are.
bool TFindDlg::showOutcome(int outcome)
{
    using Outcome = search::FindSearch::Outcome;
    if (outcome == static_cast<int>(Outcome::Found)) {
        showCounter();
        return true;
    }
    if (outcome != static_cast<int>(Outcome::NotFound))
        return false;
    LetterLabel->clear();
    CounterLabel->clear();
    (m_search->Forward ? NextBtn : PrevBtn)->setEnabled(false);
    m_prompts.information(QString::fromLatin1(NotFoundMessage));
    return false;
}

void TFindDlg::runNonStop()
{
    // The replace window is closed before marking begins.
    if (closeReplaceWindow)
        closeReplaceWindow();
    bool completed = false;
    // BeforeNonStop can veto the run, but AfterNonStop still runs below whether the run was
    // vetoed, stopped or completed.
    if (!m_search->hooks.BeforeNonStop || m_search->hooks.BeforeNonStop()) {
        QString failure;
        // The step's return value is ignored here. A runtime_error from writing the marks is
        // caught inside the step and reported only after endRun, once the window is usable again.
        runStep([this, &completed, &failure] {
            try {
                completed = m_search->NonStop(m_filters);
            } catch (const std::runtime_error& error) {
                failure = QStringLiteral("The search marks could not be written: ") +
                          QString::fromUtf8(error.what());
            }
            return 0;
        });
        // A message follows only for a completed run without failure: the count found, or the
        // no-records text when FoundCount is 0.
        showCounter();
        if (!failure.isEmpty())
            m_prompts.error(failure);
        else if (completed)
            m_prompts.information(
                m_search->FoundCount > 0
                    ? QString::number(m_search->FoundCount) +
                          QStringLiteral(" Record(s) Found!\nTo return later to All-Record-Display "
                                         "set Filter to All Records.")
                    : QString::fromLatin1(NoRecordsMessage));
    }
    if (m_search->hooks.AfterNonStop)
        m_search->hooks.AfterNonStop();
}
