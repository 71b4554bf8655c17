// The maintenance window: the record window saves its record, lets go of the table and opens it again.
#include "controls/BusyCursor.h"
#include "editors/LookupFields.h"
#include "maintenance/TMntnDlg.h"
#include "mainwindow/dialogs/TListDlg.h"
#include "options/TReminderDlg.h"
#include "store/DatabaseFolder.h"
#include "store/TIndex.h"
#include "TForm1.h"

void TForm1::runMaintenance()
{
    if (!SaveBeforeCommand())
        return;
    const QString folder = m_session.folders.database;
    const QString fileName = m_session.tableFileName;
    savePageOrder();
    m_index->SaveSortSettings();
    saveFilterDefinitions();
    // Every operation needs the table to itself, this window's cursors included.
    m_ready = false;
    m_database->CloseEditTable();
    m_database->CloseDatabase();
    TMntnDlg dialog(m_session, m_index->filterScope(), m_logWindow, this);
    dialog.editLists = [this, &dialog] {
        TListDlg lists(m_session, lookup::listEntries(m_fields, m_session.captions), &dialog);
        lists.exec();
    };
    dialog.exec();
    // Reopening reloads the lookup fields and builds the sort's index again, whatever the window changed.
    BusyCursor busy;
    openChosenDatabase(folder, fileName);
}

bool TForm1::remindOfMaintenance()
{
    return m_session.database.showReminders &&
           TReminderDlg::RemindIfDue(m_session.database.showReminders, this);
}
