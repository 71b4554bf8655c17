/*
 * Builds the database maintenance dialog and routes every button through one flow: ask or confirm,
 * run the work on a CatalogMaintenance for the session inside perform, then log, set the change
 * flags the record window reads afterwards, and show the result message. Destructive operations go
 * through confirmed, which needs both the typed confirmation and the security check, while
 * reindex, pack and delete indexes only ask yes or no. Successful reindex, pack and backup update
 * the shared reminder dates. The archive chooser and the list editor are function members, so they
 * can be replaced after construction.
 */
#include "TMntnDlg.h"

#include "controls/BusyCursor.h"
#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "controls/TPercentDlg.h"
#include "maintenance/MaintenanceTexts.h"
#include "maintenance/ReminderDates.h"
#include "security/TLogForm.h"
#include "security/TLoginDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using maintenance::Operation;
using maintenance::OperationResult;

// The progress window advanced by a copy.
class WindowProgress : public store::CopyProgress
{
public:
    // Holds the percent window by reference, so the window must outlive this object. perform
    // ensures this by declaring both in the same scope, window first.
    explicit WindowProgress(TPercentDlg& window) : m_window(window) {}
    void start(int total) override { m_window.setTotal(total); }
    void advance() override { m_window.Step(); }

private:
    TPercentDlg& m_window;
};

// The object name lets the button be found by name. The hint serves as both tooltip and status-bar
// text, and an empty hint leaves both blank.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    return b;
}

// Visibility is not set here. showEvent sets it from ShowMarkers.
QLabel* marker(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral(">>"), parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    return label;
}

} // namespace

TMntnDlg::TMntnDlg(const store::Session& session, store::FilterScope scope, TLogForm* log, QWidget* parent)
    : QDialog(parent), m_session(session), m_scope(scope), m_log(log),
      m_databaseName(maintenance::LoggedDatabaseName(session))
{
    setObjectName(QStringLiteral("MntnDlg"));
    setWindowTitle(QStringLiteral("Database Maintenance"));
    setProperty("helpContext", helpContext);
    // Read once from the shared reminders when the dialog is built. Changing ShowMarkers before
    // the dialog is shown still takes effect.
    ShowMarkers = maintenance::ProgramReminders().GoToMaintenance;

    ReindexBtn = button(this, "ReindexBtn", QStringLiteral("&Reindex Database"),
                        QStringLiteral("Rebuild All Indexes"));
    DeleteIndexesBtn = button(this, "DeleteIndexesBtn", QStringLiteral("Delete &Indexes"),
                              QStringLiteral("Delete Indexes - Decreases Size Of Index File"));
    PackBtn =
        button(this, "PackBtn", QStringLiteral("&Pack Database"), QStringLiteral("Remove Deleted Records"));
    DeleteAllBtn = button(this, "DeleteAllBtn", QStringLiteral("Delete &All Records"),
                          QStringLiteral("Very Dangerous - Use With Caution"));
    DeleteSelectedBtn = button(this, "DeleteSelectedBtn", QStringLiteral("&Delete Selected Records"),
                               QStringLiteral("Delete All Displayed Records (Selected By A Filter)"));
    RepairBtn = button(this, "RepairBtn", QStringLiteral("Repair Data &File"),
                       QStringLiteral("Try To Recreate A Corrupt Data File"));
    BackupBtn =
        button(this, "BackupBtn", QStringLiteral("&Backup"), QStringLiteral("Backup Current Data File"));
    ArchiveCheck = new QCheckBox(QStringLiteral("Also &Write An Archive File"), this);
    ArchiveCheck->setObjectName(QStringLiteral("ArchiveCheck"));
    ArchiveCheck->setToolTip(QStringLiteral("Backup Into One Zip File You Can Carry Away"));
    RestoreBtn = button(this, "RestoreBtn", QStringLiteral("Re&store"),
                        QStringLiteral("Restore Current Data File from The Backup File"));
    RestoreArchiveBtn = button(this, "RestoreArchiveBtn", QStringLiteral("Restore Fro&m Archive..."),
                               QStringLiteral("Restore Current Data File from An Archive File"));
    EditListsBtn = button(this, "EditListsBtn", QStringLiteral("&Edit Lists"),
                          QStringLiteral("Modify/Create/Delete List Items"));
    DisplayLogBtn = button(this, "DisplayLogBtn", QStringLiteral("Display &Log"),
                           QStringLiteral("Display Maintenance Log"));
    CloseBtn = button(this, "CloseBtn", QStringLiteral("&Close"), QString());
    HelpBtn = button(this, "HelpBtn", QStringLiteral("&Help"), QString());
    Marker1 = marker(this, "Marker1");
    Marker2 = marker(this, "Marker2");
    Marker3 = marker(this, "Marker3");

    // Column 0 holds only the markers, on rows 0, 1 and 3, beside reindex, pack and backup.
    // Columns 1 and 2 hold the buttons.
    auto* grid = new QGridLayout;
    grid->addWidget(Marker1, 0, 0);
    grid->addWidget(ReindexBtn, 0, 1);
    grid->addWidget(DeleteIndexesBtn, 0, 2);
    grid->addWidget(Marker2, 1, 0);
    grid->addWidget(PackBtn, 1, 1);
    grid->addWidget(RepairBtn, 1, 2);
    grid->addWidget(DeleteAllBtn, 2, 1);
    grid->addWidget(DeleteSelectedBtn, 2, 2);
    grid->addWidget(Marker3, 3, 0);
    grid->addWidget(BackupBtn, 3, 1);
    grid->addWidget(RestoreBtn, 3, 2);
    grid->addWidget(ArchiveCheck, 4, 1);
    grid->addWidget(RestoreArchiveBtn, 4, 2);
    grid->addWidget(EditListsBtn, 5, 1);
    grid->addWidget(DisplayLogBtn, 5, 2);
    auto* buttons = new QDialogButtonBox(this);
    // Close has the reject role and is also wired to reject below, so Close and Escape both end
    // the dialog the same way.
    buttons->addButton(CloseBtn, QDialogButtonBox::RejectRole);
    buttons->addButton(HelpBtn, QDialogButtonBox::HelpRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(ReindexBtn, &QPushButton::clicked, this, &TMntnDlg::ReindexClick);
    connect(DeleteIndexesBtn, &QPushButton::clicked, this, &TMntnDlg::DeleteIndexesClick);
    connect(PackBtn, &QPushButton::clicked, this, &TMntnDlg::PackClick);
    connect(DeleteAllBtn, &QPushButton::clicked, this, &TMntnDlg::DeleteAllClick);
    connect(DeleteSelectedBtn, &QPushButton::clicked, this, &TMntnDlg::DeleteSelectedClick);
    connect(RepairBtn, &QPushButton::clicked, this, &TMntnDlg::RepairClick);
    connect(BackupBtn, &QPushButton::clicked, this, &TMntnDlg::BackupClick);
    // Both restore buttons share RestoreClick, and the flag decides whether an archive file is
    // asked for.
    connect(RestoreBtn, &QPushButton::clicked, this, [this] { RestoreClick(false); });
    connect(RestoreArchiveBtn, &QPushButton::clicked, this, [this] { RestoreClick(true); });
    connect(EditListsBtn, &QPushButton::clicked, this, &TMntnDlg::EditListsClick);
    connect(DisplayLogBtn, &QPushButton::clicked, this, &TMntnDlg::DisplayLogClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });

    // Backup asks with a save dialog and restore with an open dialog. A cancelled dialog returns
    // an empty string, which both callers treat as cancel.
    chooseArchive = [this](bool save) {
        const QString filter = QStringLiteral("Archives (*.zip)");
        return save ? QFileDialog::getSaveFileName(this, QStringLiteral("Backup Archive"), QString(), filter)
                    : QFileDialog::getOpenFileName(this, QStringLiteral("Backup Archive"), QString(), filter);
    };
}

void TMntnDlg::showEvent(QShowEvent* event)
{
    // Done on every show, so the markers follow the flag's current value.
    for (QLabel* label : {Marker1, Marker2, Marker3})
        label->setVisible(ShowMarkers);
    QDialog::showEvent(event);
}

bool TMntnDlg::confirmed(ConfirmedAction action)
{
    // Short-circuits, so the security check runs only after the typed confirmation succeeds.
    return TDeleteDlg1::confirm(action, this) && TLoginDlg::SecurityCheck(m_session, this);
}

OperationResult TMntnDlg::perform(
    Operation operation, const QString& progressTitle,
    const std::function<OperationResult(maintenance::CatalogMaintenance&, store::CopyProgress*)>& work)
{
    OperationResult result;
    {
        BusyCursor busy;
        CloseBtn->setEnabled(false);
        maintenance::CatalogMaintenance catalog(m_session);
        // An empty title means no progress window, and the work receives a null progress pointer.
        if (progressTitle.isEmpty()) {
            result = work(catalog, nullptr);
        } else {
            TPercentDlg window(this);
            window.setWindowTitle(progressTitle);
            WindowProgress progress(window);
            result = work(catalog, &progress);
        }
        CloseBtn->setEnabled(true);
    }
    // An entry is logged only when the operation yields a description and the dialog was given a
    // log.
    const QString description = maintenance::LogDescriptionFor(operation, result);
    if (!description.isEmpty() && m_log)
        m_log->AddEntry(m_databaseName, description);
    // A table-in-use outcome changes no flags. Otherwise, success or a partial record failure
    // marks the data changed, and repair or restore marks both data and indexes changed whatever
    // their outcome.
    if (result.outcome != OperationResult::Outcome::TableInUse) {
        if (result.succeeded() || result.outcome == OperationResult::Outcome::RecordsFailed)
            DataChanged = true;
        if (operation == Operation::Repair || operation == Operation::Restore)
            DataChanged = IndexesChanged = true;
    }
    const maintenance::ResultMessage message = maintenance::MessageFor(operation, result);
    const bool backup = operation == Operation::Backup;
    // No message text means nothing is shown, but the log and flags above are already done.
    if (message.text.isEmpty())
        return result;
    // Table-in-use is always shown as an error. Other messages are warnings or information, with
    // the backup help page attached only for a backup and help context 0 otherwise.
    if (result.outcome == OperationResult::Outcome::TableInUse)
        messages::error(this, message.text);
    else if (message.warning)
        messages::warning(this, message.text, backup ? backupHelpContext : 0);
    else
        messages::information(this, message.text, backup ? backupHelpContext : 0);
    return result;
}

void TMntnDlg::ReindexClick()
{
    // Reindex, delete indexes and pack ask only yes or no, with no typed confirmation or security
    // check.
    if (!messages::askYesNo(this, maintenance::texts::reindexQuestion))
        return;
    // Only a successful reindex counts as maintenance, which also resets the maintenance reminder.
    if (perform(Operation::Reindex, {}, [](auto& catalog, auto*) { return catalog.Reindex(); }).succeeded())
        maintenance::ProgramReminders().RecordMaintenanceDate();
}

void TMntnDlg::DeleteIndexesClick()
{
    if (!messages::askYesNo(this, maintenance::texts::deleteIndexesQuestion))
        return;
    if (perform(Operation::DeleteIndexes, {}, [](auto& catalog, auto*) {
            return catalog.DeleteIndexes();
        }).succeeded())
        IndexesChanged = true;
}

void TMntnDlg::PackClick()
{
    if (!messages::askYesNo(this, maintenance::texts::packQuestion))
        return;
    if (perform(Operation::Pack, {}, [](auto& catalog, auto*) { return catalog.Pack(); }).succeeded())
        maintenance::ProgramReminders().RecordMaintenanceDate();
}

void TMntnDlg::DeleteAllClick()
{
    if (!confirmed(ConfirmedAction::DeleteAllRecords))
        return;
    // Only the flags set by perform record the change; the reminder dates are untouched.
    perform(Operation::DeleteAllRecords, {}, [](auto& catalog, auto*) { return catalog.DeleteAllRecords(); });
}

void TMntnDlg::DeleteSelectedClick()
{
    // Without a filter the displayed records are all records, so the request is refused before any
    // confirmation.
    if (m_scope == store::FilterScope::AllRecords) {
        messages::warning(this, maintenance::texts::filterNeeded);
        return;
    }
    if (!confirmed(ConfirmedAction::DeleteDisplayedRecords))
        return;
    perform(Operation::DeleteSelectedRecords, {},
            [this](auto& catalog, auto*) { return catalog.DeleteSelectedRecords(m_scope); });
}

void TMntnDlg::RepairClick()
{
    if (!confirmed(ConfirmedAction::RepairDataFile))
        return;
    // The title gives the repair a progress window, which the catalog advances through the
    // progress pointer.
    perform(Operation::Repair, QStringLiteral("Data Repair Progress"),
            [](auto& catalog, auto* progress) { return catalog.Repair(progress); });
}

void TMntnDlg::BackupClick()
{
    if (!confirmed(ConfirmedAction::BackupDataFile))
        return;
    QString archive;
    // The archive is chosen after the confirmation, and cancelling the file dialog ends the backup
    // before anything runs. The extension is added case-insensitively, so "Backup" becomes
    // "Backup.zip" while "b.ZIP" is kept as is.
    if (ArchiveCheck->isChecked()) {
        archive = chooseArchive(true);
        if (archive.isEmpty())
            return;
        if (!archive.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
            archive += QStringLiteral(".zip");
    }
    // The archive name stays empty when the box is unchecked. Only a successful backup resets the
    // backup reminder.
    if (perform(Operation::Backup, QStringLiteral("Backup Progress"),
                [&archive](auto& catalog, auto* progress) { return catalog.Backup(progress, archive); })
            .succeeded())
        maintenance::ProgramReminders().RecordBackupDate();
}

void TMntnDlg::RestoreClick(bool fromArchive)
{
    if (!confirmed(ConfirmedAction::RestoreDataFile))
        return;
    // A default source means the plain restore. The archive restore sets only the archive path,
    // and a cancelled choice ends it before the lists question.
    maintenance::RestoreSource from;
    if (fromArchive) {
        from.archive = chooseArchive(false);
        if (from.archive.isEmpty())
            return;
    }
    // The answer goes to the restore, and when the restore succeeds it also decides whether the
    // lookup lists must be reloaded.
    const bool withLists = messages::askYesNo(this, maintenance::texts::restoreListsQuestion);
    if (perform(Operation::Restore, QStringLiteral("Restore Progress"),
                [&](auto& catalog, auto* progress) { return catalog.Restore(withLists, progress, from); })
            .succeeded() &&
        withLists)
        ListsChanged = true;
}

void TMntnDlg::EditListsClick()
{
    if (editLists)
        editLists();
    // Flagged even when no editor is set or nothing was edited, so the lists are reloaded after
    // any click.
    ListsChanged = true;
}

void TMntnDlg::DisplayLogClick()
{
    if (!m_log)
        return;
    // The log window is shown modally and then hidden. It belongs to the caller and is reused.
    m_log->exec();
    m_log->hide();
}
