// The commands on the current record: new, undo, delete, copy and paste, record templates, moving record
// by record, synchronising, saving before a dialog, the Tab key inside the record and the found field.
#include "controls/BusyCursor.h"
#include "controls/MessageBoxes.h"
#include "controls/TDeleteDlg1.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "editors/TDateEdit.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/RecordTemplateRows.h"
#include "store/TIndex.h"
#include "store/TRecordTemplateList.h"
#include "TForm1.h"

#include <cmath>
#include <optional>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

namespace {

// Each entry that FillValueList adds to the value menu is cut to this many characters.
constexpr int valueListTextLength = 50;

// Sets the template flag for as long as it lives, so that "today" markers become today's date.
class TemplateApplication
{
public:
    // Setting the flag here and clearing it in the destructor keeps it true only for the enclosing
    // scope, even if LoadRecordIntoForm throws. LoadFieldFromColumn turns a template's todayMarker
    // date into the current date only while the flag is set.
    explicit TemplateApplication(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TemplateApplication() { m_flag = false; }
    TemplateApplication(const TemplateApplication&) = delete;
    TemplateApplication& operator=(const TemplateApplication&) = delete;

private:
    bool& m_flag;
};

// The date pattern of a date field ("mm/dd/yyyy" …) as a QDate format.
QString qtDateFormat(int format)
{
    // The replace is case-sensitive: "mm/dd/yyyy" becomes "MM/dd/yyyy", because QDate::toString
    // reads "MM" as the two-digit month.
    return TDateEdit::formatPattern(format).replace(QStringLiteral("mm"), QStringLiteral("MM"));
}

} // namespace

void TForm1::NewRecord()
{
    // Asks for the index equal to the record count, one past the last record. The template and
    // focus steps below run only if that leaves m_newRecord set, outside read-only mode and with
    // m_inUse clear.
    GoToRecord(static_cast<int>(m_database->browseTable().recordCount()));
    if (!m_newRecord || m_session.isReadOnlyMode() || m_inUse)
        return;
    if (!m_fields.isEmpty()) {
        m_pages->setCurrentWidget(m_fields.first()->parentWidget());
        m_fields.first()->setFocus();
    }
    // With no template list, or no template matching newRecordTemplate(), the index is -1 and the
    // form stays as GoToRecord left it.
    const int index = m_recordTemplates ? m_recordTemplates->FindTemplate(newRecordTemplate()) : -1;
    dbase::Table& buffer = m_database->copyBuffer();
    if (index >= 0 && store::GoToTemplateRow(buffer, index)) {
        TemplateApplication applying(m_applyingTemplate);
        LoadRecordIntoForm(buffer);
    }
}

void TForm1::UndoChanges()
{
    // A new record has nothing stored to return to, so it is cleared. Otherwise the edit table's
    // current row is loaded again over the user's edits. noteShownValues runs after either branch.
    if (m_newRecord)
        ClearForm();
    else
        LoadRecordIntoForm(m_database->editTable());
    noteShownValues();
}

bool TForm1::confirmRecordDeletion()
{
    return TDeleteDlg1::confirm(ConfirmedAction::DeleteRecord, this);
}

void TForm1::DeleteCurrentRecord()
{
    if (IsRecordEmpty())
        return;
    // The dialog appears only when recordDeleteMode is 0. Any other mode deletes without asking.
    if (m_session.database.recordDeleteMode == 0 && !confirmRecordDeletion()) {
        messages::information(this, QStringLiteral("Record not Deleted."));
        return;
    }
    // A new record has no row in the table, so clearing the form is the whole deletion.
    if (m_newRecord) {
        ClearForm();
        return;
    }
    // The letter is read before the delete, so moveLetterCount gets the letter the deleted record
    // had.
    const char letter = m_recordLetter;
    try {
        m_database->editTable().deleteRecord();
    } catch (const dbase::DatabaseError&) {
        messages::error(this, QStringLiteral("Record in use - not Deleted!"));
        return;
    }
    moveLetterCount(letter, 0);
    // The record that followed takes its place; nothing is left to save.
    const int position = m_position;
    m_position = 0;
    GoToRecord(position - 1);
}

void TForm1::CopyCurrentRecord()
{
    if (IsRecordEmpty()) {
        messages::warning(this, QStringLiteral("Empty Record - Not Copied!"));
        return;
    }
    dbase::Table& buffer = m_database->copyBuffer();
    buffer.first();
    // PostCurrentRecord writes the form into the first row of the copy buffer. The paste flag is
    // set only when that succeeds.
    if (!PostCurrentRecord(buffer)) {
        messages::error(this, QStringLiteral("Could not Update the record!"));
        return;
    }
    m_session.copyBufferHoldsRecord = true;
    refreshEnabledStates();
}

void TForm1::PasteIntoCurrentRecord()
{
    // Nothing is pasted until a copy has succeeded, so the buffer never loads a row no copy wrote.
    if (!m_session.copyBufferHoldsRecord)
        return;
    dbase::Table& buffer = m_database->copyBuffer();
    buffer.first();
    LoadRecordIntoForm(buffer);
}

void TForm1::ReplaceWithTemplate(const QString& name)
{
    const int index = m_recordTemplates ? m_recordTemplates->FindTemplate(name) : -1;
    dbase::Table& buffer = m_database->copyBuffer();
    // There are three outcomes: a found and reachable template row is loaded; the blank name with
    // no stored template clears the form; any other case, including a found template whose row
    // cannot be reached, reports an error.
    if (index >= 0 && store::GoToTemplateRow(buffer, index)) {
        TemplateApplication applying(m_applyingTemplate);
        LoadRecordIntoForm(buffer);
    } else if (index < 0 && name == store::TRecordTemplateList::BlankName) {
        ClearForm();
    } else {
        messages::error(this,
                        QStringLiteral("Template could not be loaded!\nYou should delete this template"));
    }
}

std::optional<TForm1::MoveStart> TForm1::startMove()
{
    // Position and letter are taken before SaveCurrentRecord, so the move starts from where the
    // user was. A new record carries letter 0. A failed save returns nullopt, and the callers then
    // do nothing.
    const MoveStart start{m_position, m_newRecord ? char(0) : m_recordLetter};
    if (!SaveCurrentRecord())
        return std::nullopt;
    return start;
}

void TForm1::NextRecord()
{
    const std::optional<MoveStart> start = startMove();
    if (!start)
        return;
    const auto [position, recordLetter] = *start;
    if (!LetterTabsActive()) {
        // Without letter tabs the last record stays the last.
        if (const auto count = static_cast<int>(m_database->browseTable().recordCount()); count > 0)
            showRecordAt(std::min(position, count - 1));
        return;
    }
    // A new record has no letter of its own, so the move starts in the selected tab's letter.
    char letter = recordLetter ? recordLetter : m_letter;
    int target = position;
    // At or past the end of the letter, the move goes to the first record of the next non-empty
    // letter. A new record with no later letter goes to the first record of the letter
    // nonEmptyLetterBefore gives for the character after 'Z'.
    if (target >= letterCount(letter)) {
        if (const char next = nonEmptyLetterAfter(letter)) {
            letter = next;
            target = 0;
        } else if (recordLetter) {
            // Nothing after it: the last record stays the last.
            target = letterCount(letter) - 1;
        } else {
            letter = nonEmptyLetterBefore('Z' + 1);
            target = 0;
        }
    }
    showRecordOfLetter(letter, target);
}

void TForm1::PreviousRecord()
{
    const std::optional<MoveStart> start = startMove();
    if (!start)
        return;
    const auto [position, recordLetter] = *start;
    if (!LetterTabsActive()) {
        if (const auto count = static_cast<int>(m_database->browseTable().recordCount()); count > 0)
            showRecordAt(std::clamp(position - 2, 0, count - 1));
        return;
    }
    char letter = recordLetter ? recordLetter : m_letter;
    int target = position - 2;
    // Before the start of the letter, or in an empty letter, the move goes to the last record of
    // the previous non-empty letter. If there is none, an empty letter falls forward to the last
    // record of the next non-empty one; otherwise the first record stays the first.
    if (target < 0 || letterCount(letter) == 0) {
        if (const char previous = nonEmptyLetterBefore(letter)) {
            letter = previous;
            target = letterCount(letter) - 1;
        } else if (letterCount(letter) == 0) {
            letter = nonEmptyLetterAfter(letter);
            target = letterCount(letter) - 1;
        } else {
            // Nothing before it: the first record stays the first.
            target = 0;
        }
    }
    showRecordOfLetter(letter, target);
}

// The record at index of a letter's range; the list keeps the selected tab's range.
void TForm1::showRecordOfLetter(char letter, int index)
{
    // Letter 0 or a negative index shows nothing.
    if (!letter || index < 0)
        return;
    dbase::Table& browse = m_database->browseTable();
    const bool otherLetter = letter != m_letter;
    // The browse table is switched to the other letter's range only to position it. It is switched
    // back to the selected tab's range both when the letter is empty and after the edit table has
    // taken the row.
    if (otherLetter)
        m_index->SetLetterRange(browse, letter);
    const auto count = static_cast<int>(browse.recordCount());
    if (count == 0) {
        if (otherLetter)
            m_index->SetLetterRange(browse, m_letter);
        return;
    }
    m_newRecord = false;
    m_inUse = false;
    browse.first();
    // An index past the letter's end is clamped to its last record. ShowRecord receives the
    // 1-based number of the same row.
    browse.moveBy(std::min(index, count - 1));
    m_database->editTable().goToCurrent(browse);
    if (otherLetter)
        m_index->SetLetterRange(browse, m_letter);
    ShowRecord(std::min(index, count - 1) + 1);
}

void TForm1::Synchronize()
{
    // A new record is not synchronised, and neither is one that fails to save.
    if (m_newRecord || !SaveCurrentRecord())
        return;
    BusyCursor busy;
    // The selected tab follows the record's letter before the search, so indexOfRecord looks in
    // the range that holds the record.
    if (LetterTabsActive() && m_recordLetter && m_recordLetter != m_letter) {
        m_letter = m_recordLetter;
        selectLetterTab(m_letter);
        m_index->SetLetterRange(m_database->browseTable(), m_letter);
    }
    const int index = indexOfRecord(m_recordNumber, m_position - 1);
    // A record that has left the range (another user deleted it) leaves the form as it is.
    if (index < 0)
        return;
    // The page offset is rounded down to a page boundary: index 27 with a page size of 10 gives
    // offset 20.
    m_pageOffset = index - index % m_pageSize;
    showRecordAt(index);
}

bool TForm1::SaveBeforeCommand()
{
    // Whether the record was new, and the count before saving, are read first. Afterwards they
    // tell whether the save added a row.
    const bool wasNew = m_newRecord;
    dbase::Table& browse = m_database->browseTable();
    const std::int64_t before = browse.recordCount();
    if (!SaveCurrentRecord())
        return false;
    m_saved = true;
    if (wasNew) {
        // The command starts from the saved record, wherever the sort order put it in the range.
        const bool added = browse.recordCount() > before;
        const int index =
            added ? indexOfRecord(std::round(m_database->editTable().asNumber(0)), m_position - 1) : -1;
        GoToRecord(index >= 0 ? index : m_position - 1);
        SaveCurrentRecord();
        update();
    }
    // The result reflects only the first save. The outcome of the second SaveCurrentRecord is
    // ignored.
    return true;
}

void TForm1::ReloadView()
{
    // If the edit table cannot be closed and reopened, the error is shown and the form state is
    // left untouched.
    try {
        m_database->CloseEditTable();
        m_database->OpenEditTable();
    } catch (const dbase::DatabaseError& error) {
        messages::error(this, QString::fromUtf8(error.what()));
        return;
    }
    m_newRecord = false;
    m_inUse = false;
    m_position = 0;
    m_saved = false;
    m_ready = true;
    GoToRecord(0);
}

QString TForm1::columnValueText(const dbase::Table& table, int column)
{
    const dbase::FieldDescriptor& field = table.fieldDescriptor(static_cast<std::size_t>(column));
    if (field.isMemo()) {
        try {
            // Only the first line of a memo is shown.
            return store::columnMemoLines(table, column).value(0);
        } catch (const dbase::EngineError&) {
            messages::error(this, QStringLiteral("Corrupt Memo Field!!! You should delete record: \n") +
                                      store::columnText(table, store::FirstFieldOffset + 1));
            return {};
        }
    }
    if (field.isBinary())
        return QStringLiteral("<PICTURE>") + (table.isNull(static_cast<std::size_t>(column))
                                                  ? QStringLiteral(" - Empty")
                                                  : QStringLiteral(" - Not Empty"));
    if (field.isDate()) {
        const int fieldIndex = column - store::FirstFieldOffset;
        int format = 0;
        // The loop does not break, so the last entry matching this field wins. With no entry,
        // format 0 is used.
        for (const store::DateFormatEntry& entry : m_session.dateFormats) {
            if (entry.fieldIndex == fieldIndex)
                format = entry.format;
        }
        return store::columnDate(table, column).toString(qtDateFormat(format));
    }
    return store::columnText(table, column);
}

void TForm1::FillValueList(QMenu* menu, const dbase::Table& table)
{
    // Columns before FirstFieldOffset are left out. The entries are disabled, so the menu only
    // displays values.
    for (int column = store::FirstFieldOffset; column < static_cast<int>(table.fieldCount()); ++column) {
        QAction* item = menu->addAction(columnValueText(table, column).left(valueListTextLength));
        item->setEnabled(false);
    }
}

QWidget* TForm1::fieldOf(QObject* object) const
{
    // The climb walks up the parent chain, stopping before the form itself. A child widget inside
    // a field therefore resolves to that field, and anything outside every field gives nullptr.
    for (QObject* o = object; o && o != this; o = o->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(o); widget && m_fields.contains(widget))
            return widget;
    }
    return nullptr;
}

// Tab moves through the fields of one page in field order, then on to the next page (Shift+Tab back).
bool TForm1::moveToTabTarget(QWidget* field, bool backwards)
{
    auto takesFocus = [](const QWidget* w) {
        return w->isEnabled() && !w->isHidden() && (w->focusPolicy() & Qt::TabFocus);
    };
    const auto reason = backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    const int step = backwards ? -1 : 1;
    const auto count = static_cast<int>(m_fields.size());
    QWidget* page = field->parentWidget();
    // The search moves through m_fields in order and skips fields on other pages, so field order,
    // not screen position, sets the tab order. For a widget missing from m_fields, indexOf gives
    // -1: forward starts at 0, and backward skips the loop.
    for (int i = static_cast<int>(m_fields.indexOf(field)) + step; i >= 0 && i < count; i += step) {
        if (m_fields[i]->parentWidget() == page && takesFocus(m_fields[i])) {
            m_fields[i]->setFocus(reason);
            return true;
        }
    }
    const int pages = m_pages->count();
    // The modulo wraps around: with 3 pages, Shift+Tab on page 0 gives (0 - 1 + 3) % 3 = 2.
    const int target = (m_pages->indexOf(page) + step + pages) % pages;
    m_pages->setCurrentIndex(target);
    QWidget* targetPage = m_pages->widget(target);
    for (int k = 0; k < count; ++k) {
        // Going backwards, the target page is entered at its last focusable field. Going forwards,
        // it is entered at its first. The method reports true even when that page has no focusable
        // field.
        QWidget* candidate = m_fields[backwards ? count - 1 - k : k];
        if (candidate->parentWidget() == targetPage && takesFocus(candidate)) {
            candidate->setFocus(reason);
            break;
        }
    }
    return true;
}

void TForm1::HighlightFoundField(int fieldIndex, const QString& foundText)
{
    // An out-of-range index leaves the form and any earlier highlight unchanged.
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        return;
    QWidget* field = m_fields[fieldIndex];
    // The previous highlight is cleared first, so only one field is ever red at a time.
    clearHighlight();
    m_pages->setCurrentWidget(field->parentWidget());
    if (!m_session.isReadOnlyMode())
        field->setFocus(Qt::OtherFocusReason);
    QPalette palette = field->palette();
    // All three colour groups are set, so the colours stay when the field loses focus or is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, Qt::red);
        palette.setColor(group, QPalette::Text, Qt::yellow);
    }
    field->setPalette(palette);
    m_highlighted = field;
    // In a memo, the first occurrence of the found text is selected. An empty text or no match
    // leaves the cursor where it was.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field); memo && !foundText.isEmpty()) {
        const QTextCursor found = memo->document()->find(foundText);
        if (!found.isNull())
            memo->setTextCursor(found);
    }
}

void TForm1::clearHighlight()
{
    if (QWidget* previous = m_highlighted) {
        // The member is cleared before applyFieldColor, so that call runs with no field marked as
        // highlighted.
        m_highlighted = nullptr;
        applyFieldColor(previous);
    }
}
