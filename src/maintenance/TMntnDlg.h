#pragma once

#include "controls/TDeleteDlg1.h"
#include "maintenance/CatalogMaintenance.h"
#include "store/Session.h"
#include "store/TIndex.h"

#include <functional>
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TLogForm;

// "Database Maintenance": the operations on the record table as a whole. The record window saves its
// record and closes its tables before the window opens, and reopens them afterwards as the flags ask.
// Every operation runs through maintenance::CatalogMaintenance; the window asks, confirms, shows the
// progress and the outcome, and logs.
class TMntnDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 28;
    static constexpr int backupHelpContext = 123;

    // scope: the record window's filter scope, for Delete Selected Records. log: the run's activity log
    // (its window is what Display Log shows).
    TMntnDlg(const store::Session& session, store::FilterScope scope, TLogForm* log,
             QWidget* parent = nullptr);

    // Opens the lookup-list editor; set by the record window, which owns the lookup fields.
    std::function<void()> editLists;
    // Asks where an archive goes (save) or comes from (open); empty for Cancel. A file dialog by default.
    std::function<QString(bool save)> chooseArchive;

    bool DataChanged = false;    // the table must be reopened
    bool IndexesChanged = false; // the sort indexes must be built again
    bool ListsChanged = false;   // the lookup lists must be reloaded
    bool ShowMarkers = false;    // opened from the reminder: ">>" beside backup, reindex and pack

    QPushButton* ReindexBtn;
    QPushButton* DeleteIndexesBtn;
    QPushButton* PackBtn;
    QPushButton* DeleteAllBtn;
    QPushButton* DeleteSelectedBtn;
    QPushButton* RepairBtn;
    QPushButton* BackupBtn;
    QCheckBox* ArchiveCheck; // "&Backup" also writes one archive file
    QPushButton* RestoreBtn;
    QPushButton* RestoreArchiveBtn;
    QPushButton* EditListsBtn;
    QPushButton* DisplayLogBtn;
    QPushButton* CloseBtn;
    QPushButton* HelpBtn;
    QLabel* Marker1;
    QLabel* Marker2;
    QLabel* Marker3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ReindexClick();
    void DeleteIndexesClick();
    void PackClick();
    void DeleteAllClick();
    void DeleteSelectedClick();
    void RepairClick();
    void BackupClick();
    void RestoreClick(bool fromArchive);
    void EditListsClick();
    void DisplayLogClick();

    // Confirmation by typing YES, then the security check.
    bool confirmed(ConfirmedAction action);
    // Runs the operation with the hourglass and "&Close" disabled (a progress window when it has a title),
    // then shows its message, logs it and notes what changed.
    maintenance::OperationResult
    perform(maintenance::Operation operation, const QString& progressTitle,
            const std::function<maintenance::OperationResult(maintenance::CatalogMaintenance&,
                                                             store::CopyProgress*)>& work);

    store::Session m_session;
    store::FilterScope m_scope;
    TLogForm* m_log;
    QString m_databaseName;
};
