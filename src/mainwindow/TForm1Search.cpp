// The record window's side of filters, Search and Replace: the filter marks of its tables, the filter
// scopes of the sort bar, and the hooks through which the Search and Replace windows move it.
#include "controls/BusyCursor.h"
#include "controls/MessageBoxes.h"
#include "dbase/Table.h"
#include "editors/LookupFields.h"
#include "mainwindow/controls/TSortButton.h"
#include "mainwindow/dialogs/TemplateMenus.h"
#include "search/FindSearch.h"
#include "search/TFilterDlg.h"
#include "search/TFilterList.h"
#include "search/TFindDlg.h"
#include "search/TReplaceDlg.h"
#include "security/ActivityLog.h"
#include "store/ContentTemplateLists.h"
#include "store/DatabaseFolder.h"
#include "store/TIndex.h"
#include "TForm1.h"

#include <QMenuBar>

namespace {

// Builds the path of a settings file under the given folder; the filter file and the filter
// template list below are both found through it.
QString inFolder(const QString& folder, const QString& fileName)
{
    return folder + QLatin1Char('/') + fileName;
}

} // namespace

// The filter list reads the date format through a callback each time it needs it, so a format
// later changed through the filter dialog's setDateFormat is seen without rebuilding the list. The
// template list gets the filter list as its content before its list file is loaded and before its
// menu hooks go to the sort bar.
void TForm1::createFilters()
{
    m_filters = std::make_unique<search::TFilterList>([this] { return m_session.database.filterDateFormat; });
    m_filterTemplates = std::make_unique<store::TFilterTemplateList>(m_session.folders.settings);
    m_filterTemplates->setContent(m_filters.get());
    m_filterTemplates->LoadList(
        inFolder(m_session.folders.settings, store::TFilterTemplateList::ListFileName));

    controls::TemplateHooks hooks = TemplateMenuHooks(*m_filterTemplates);
    // A template that cannot be read leaves the filter of "filter.dat" in force, not half of another one.
    hooks.load = [this, load = hooks.load](const QString& name) {
        // After a failed load the file's filter is reloaded, and false is still returned, so the
        // menu's caller still sees the failure.
        if (load(name))
            return true;
        loadFilterDefinitions();
        return false;
    };
    m_sortBar->setFilterTemplates(hooks);
    // The filter button triggers the Filter command action rather than opening a dialog itself, so
    // the button and the command go through the same action.
    connect(m_sortBar, &TSortButton::filterClicked, command(Command::Filter), &QAction::trigger);
    connect(m_sortBar, &TSortButton::filterMenuClicked, this,
            [this] { applyFilterScope(m_sortBar->FilterState()); });
    // A quick filter first settles any unsaved record edit; if that is refused, no record is
    // marked. Otherwise the current filter list marks the records, and the view switches to the
    // filtered scope.
    connect(m_sortBar, &TSortButton::quickFilter, this, [this] {
        if (!SaveBeforeCommand())
            return;
        ApplyFilterWithProgress(*m_filters, this);
        applyFilterScope(TSortButton::NormalFilter);
    });
}

void TForm1::attachFilters()
{
    // The browse table marks every record it posts; the edit table takes the same handler when it opens.
    m_filters->AttachTable(m_database->browseTable());
    loadFilterDefinitions();
}

void TForm1::loadFilterDefinitions()
{
    // The list is cleared first so that no earlier definition survives. When recordTableReplaced()
    // is true, the file is not read and the list stays empty.
    m_filters->Clear();
    if (!m_database->recordTableReplaced())
        m_filters->LoadFromFile(inFolder(m_session.folders.settings, search::TFilterList::FileName));
}

void TForm1::saveFilterDefinitions()
{
    // A failed write of the filter file is reported, but the template list is still saved
    // afterwards.
    if (!m_filters->SaveToFile(inFolder(m_session.folders.settings, search::TFilterList::FileName)))
        messages::error(this, QString::fromLatin1(search::TFilterList::SaveErrorMessage));
    m_filterTemplates->SaveList(
        inFolder(m_session.folders.settings, store::TFilterTemplateList::ListFileName));
}

QList<search::SearchField> TForm1::searchFields() const
{
    // The Find and Replace windows take this list as it is, and the filter dialog takes its
    // filterable subset.
    return search::searchableFields(m_session.captions, m_database->browseTable());
}

// This turns the record area and the menu bar off and on together while a search or replace step
// runs. Each Find hook that passes false is matched by ShowFound, NotFound or AfterNonStop passing
// true.
void TForm1::setWindowWorking(bool enabled)
{
    m_client->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

void TForm1::applyFilterScope(int scope)
{
    BusyCursor busy;
    // The edit table is closed before the index rebuilds the record set, so no open edit spans the
    // change of scope.
    m_database->CloseEditTable();
    // The sort bar is set to the new scope first and set back to the index's own scope when
    // applying fails. The sort bar's int states are cast straight to store::FilterScope and back,
    // so the two numberings must stay equal.
    m_sortBar->setFilterState(scope);
    if (!m_index->ApplyFilterAndSort(*m_database, static_cast<store::FilterScope>(scope)))
        m_sortBar->setFilterState(static_cast<int>(m_index->filterScope()));
    // The view reloads whether or not the new scope took effect.
    ReloadView();
}

void TForm1::runFilterDialog()
{
    if (!SaveBeforeCommand())
        return;
    FilterDialogContext context;
    context.fields = search::filterableFields(searchFields());
    context.settingsFolder = m_session.folders.settings;
    // The date format is read and written through m_session, so a format chosen in the dialog
    // persists in the session.
    context.dateFormat = [this] { return m_session.database.filterDateFormat; };
    context.setDateFormat = [this](int format) { m_session.database.filterDateFormat = format; };
    context.lookupItems = [this](int column) {
        // Turns a record-table column into a field number, the reverse of field n living in column
        // n - 1 + FirstFieldOffset. Column FirstFieldOffset gives field 1.
        return lookup::itemsOfField(m_fields, column - store::FirstFieldOffset + 1);
    };
    const int current = m_sortBar->FilterState();
    TFilterDlg dialog(*m_filters, *m_filterTemplates, current, context, *m_prompts, this);
    const int result = dialog.exec();
    // Cancel left the filter as it was: nothing to mark, nothing to write.
    if (result == QDialog::Rejected)
        return;
    // Only Apply marks records; any other result that is not a cancel still saves the definitions
    // without marking.
    if (result == TFilterDlg::Apply)
        ApplyFilterWithProgress(*m_filters, this);
    saveFilterDefinitions();
    // scopeAfter decides from the result, the scope before and the scope chosen in the dialog
    // whether the view changes; an empty result leaves the view as it is.
    if (const std::optional<int> scope = TFilterDlg::scopeAfter(result, current, dialog.chosenScope()))
        applyFilterScope(*scope);
}

// --- Search ------------------------------------------------------------------------------------------

void TForm1::runFindDialog()
{
    // Only one Find window is made: calling again brings the open one forward.
    if (m_findDlg) {
        m_findDlg->raise();
        m_findDlg->activateWindow();
        return;
    }
    auto* dialog = new TFindDlg(
        m_database->browseTable(), searchFields(), m_filters.get(),
        [this] { return m_session.database.filterDateFormat; }, *m_prompts, this);
    // The hooks hold a reference to the dialog's own search state, so they are valid only while
    // that dialog exists.
    search::FindSearch& found = dialog->search();
    search::FindHooks hooks;
    // Starting a search saves the record and remembers the letter and page for NotFound. With
    // letter tabs, the search starts at 'A' going forward or at 'Z' going back. Returning false
    // stops the search when the record cannot be saved.
    hooks.FindStart = [this, &found](bool forward) {
        if (!SaveCurrentRecord())
            return false;
        m_saved = true;
        m_listBeforeFind = {m_letter, m_pageOffset};
        if (LetterTabsActive())
            putRangeOnLetter(forward ? 'A' : 'Z');
        found.CurrentLetter = m_letter;
        setWindowWorking(false);
        return true;
    };
    // A return of true means the search is over: there are no letter tabs, or no non-empty letter
    // is left. For example, forward from 'C' with 'D' empty and 'E' filled, the range moves to 'E'
    // and false lets the search go on there.
    hooks.NextLetter = [this, &found](bool forward) {
        if (!LetterTabsActive())
            return true;
        const char next = forward ? nonEmptyLetterAfter(m_letter) : nonEmptyLetterBefore(m_letter);
        if (!next)
            return true;
        putRangeOnLetter(next);
        found.CurrentLetter = next;
        return false;
    };
    // Resuming is like starting, except that it continues on the letter the search had reached
    // rather than going back to 'A' or 'Z'.
    hooks.ResumeSearch = [this, &found] {
        if (!SaveCurrentRecord())
            return false;
        m_saved = true;
        m_listBeforeFind = {m_letter, m_pageOffset};
        if (LetterTabsActive() && found.CurrentLetter)
            putRangeOnLetter(found.CurrentLetter);
        setWindowWorking(false);
        return true;
    };
    hooks.ShowFound = [this, &found] {
        setWindowWorking(true);
        if (LetterTabsActive() && found.CurrentLetter) {
            putRangeOnLetter(found.CurrentLetter);
            selectLetterTab(found.CurrentLetter);
        }
        // The page offset is rounded down to the start of the page that holds the hit: with
        // RecordCounter 47 and a page size of 20, the offset is 40.
        m_pageOffset = found.RecordCounter - found.RecordCounter % m_pageSize;
        m_saved = true;
        GoToRecord(found.RecordCounter);
        // CurrentField is a record-table column; subtracting FirstFieldOffset gives the index into
        // m_fields, and QList::value returns null for an index outside the list.
        const int fieldIndex = found.CurrentField - store::FirstFieldOffset;
        HighlightFoundField(fieldIndex, found.SearchText);
        // The window moves off the found field when it covers it.
        if (QWidget* field = m_fields.value(fieldIndex);
            field && m_findDlg &&
            m_findDlg->frameGeometry().intersects(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())))
            m_findDlg->placeBesideRecordWindow();
    };
    hooks.NotFound = [this] {
        setWindowWorking(true);
        // The list comes back as it was before this step: its letter tab, range and page, beside the
        // record the form still shows.
        if (LetterTabsActive()) {
            putRangeOnLetter(m_listBeforeFind.letter);
            selectLetterTab(m_listBeforeFind.letter);
        }
        m_pageOffset = m_listBeforeFind.pageOffset;
        RefreshRecordList();
    };
    // A non-stop search works through the browse table with the edit table closed and m_ready
    // cleared. A record that cannot be saved stops it before it starts.
    hooks.BeforeNonStop = [this] {
        if (!SaveCurrentRecord())
            return false;
        setWindowWorking(false);
        m_database->CloseEditTable();
        m_ready = false;
        return true;
    };
    hooks.AfterNonStop = [this, &found] {
        setWindowWorking(true);
        // Finding at least one record shows the filtered view; finding none shows all records.
        applyFilterScope(found.FoundCount > 0 ? TSortButton::NormalFilter : TSortButton::AllRecords);
    };
    dialog->setHooks(hooks);
    dialog->keepClear = [this] { return recordFormArea(); };
    // Deleting through data() does nothing when no Replace window exists, because deleting a null
    // pointer is a no-op.
    dialog->closeReplaceWindow = [this] { delete m_replaceDlg.data(); };
    m_findDlg = dialog;
    dialog->show();
}

void TForm1::runReplaceDialog()
{
    // The Replace window is made once and kept; later calls only show it and bring it forward.
    if (!m_replaceDlg) {
        auto* dialog = new TReplaceDlg(
            m_database->browseTable(), searchFields(), m_filters.get(), m_activityLog,
            [this] { return m_database->databaseName(); }, *m_prompts, this);
        search::ReplaceHooks hooks;
        // The hook hands back the sort bar's current scope through scope. Unless the form holds a
        // new record, the browse table is moved to the record being edited before the edit table
        // closes.
        hooks.BeforeReplace = [this](int& scope) {
            if (!SaveCurrentRecord())
                return false;
            scope = m_sortBar->FilterState();
            setWindowWorking(false);
            dbase::Table& browse = m_database->browseTable();
            if (!m_newRecord && m_database->editTableOpen())
                browse.goToCurrent(m_database->editTable());
            m_database->CloseEditTable();
            m_ready = false;
            return true;
        };
        hooks.AfterReplace = [this] {
            setWindowWorking(true);
            // After replacing, the same scope is applied again, so the list and form are rebuilt
            // from the changed records.
            applyFilterScope(m_sortBar->FilterState());
        };
        dialog->setHooks(hooks);
        dialog->keepClear = [this] { return recordFormArea(); };
        dialog->closeSearchWindow = [this] {
            if (m_findDlg)
                m_findDlg->close();
        };
        m_replaceDlg = dialog;
    }
    m_replaceDlg->show();
    m_replaceDlg->raise();
}

QRect TForm1::recordFormArea() const
{
    // This is the record form's rectangle in screen coordinates, which the Find and Replace
    // windows are given to keep clear of.
    return {m_rightPane->mapToGlobal(QPoint(0, 0)), m_rightPane->size()};
}

void TForm1::putRangeOnLetter(char letter)
{
    // Only capital letters move the range. A zero, such as a letter never set, or a lower-case
    // letter leaves both m_letter and the range as they were.
    if (letter < 'A' || letter > 'Z')
        return;
    m_letter = letter;
    m_index->SetLetterRange(m_database->browseTable(), letter);
}
