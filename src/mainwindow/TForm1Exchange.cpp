// The record window's side of Export and Import: the record is saved, the window rests while the run
// walks or fills the browse table, and the view is put back afterwards.
#include "exchange/ExchangeCommands.h"
#include "store/DatabaseFolder.h"
#include "store/TIndex.h"
#include "TForm1.h"

void TForm1::runExport()
{
    if (!SaveBeforeCommand())
        return;
    dbase::Table& browse = m_database->browseTable();
    exchange::ExchangeContext context{*m_database, {}};
    if (LetterTabsActive())
        context.scope.letterRange = [this, &browse](char letter) {
            return m_index->SetLetterRange(browse, letter);
        };
    setWindowWorking(false);
    exchange::RunExport(this, context);
    setWindowWorking(true);
    activateWindow();
    // The walk moved the browse table over every letter: the list's letter comes back.
    m_index->SetLetterRange(browse, LetterTabsActive() ? m_letter : 0);
    showRecordAgain();
}

void TForm1::runImport()
{
    if (!SaveBeforeCommand())
        return;
    m_database->CloseEditTable();
    exchange::ExchangeContext context{*m_database, {}};
    setWindowWorking(false);
    exchange::RunImport(this, context);
    setWindowWorking(true);
    activateWindow();
    // From the first record again, on the first page of "A", with the letters counted anew.
    afterSort();
    ReloadView();
}
