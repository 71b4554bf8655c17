/*
 * Serves a table's rows to a Qt grid, reading each row only when the grid first asks for it. Reads
 * use the shared table, which positionTable walks to the wanted row; the texts are kept in a
 * bounded cache keyed by grid row. Every change goes through m_writer, a second cursor that is
 * opened lazily and placed on the record the table stands on. At most one row is in edit state at
 * a time (m_editRow), and an inserted row (m_insertRow) shifts later grid rows down by one table
 * row. Posting or deleting clears the cache and tells the view what changed.
 */
#include "RecordTableModel.h"

#include "controls/MessageBoxes.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "editors/FieldInputGuard.h"
#include "store/ColumnValues.h"
#include "store/NumberText.h"
#include "store/Prompts.h"

#include <cstdlib>
#include <QLocale>

namespace {

// The one format for both showing and parsing dates, so that a date the grid shows can be typed
// back in the same form.
const QString dateFormat = QStringLiteral("MM/dd/yyyy");

std::size_t at(int column)
{
    // Engine field calls take std::size_t indexes; the model's int columns are never negative
    // here.
    return static_cast<std::size_t>(column);
}

} // namespace

RecordTableModel::RecordTableModel(dbase::Table& table, store::Prompts& prompts, QObject* parent)
    : QAbstractTableModel(parent), m_table(table), m_prompts(prompts),
      m_writer(std::make_unique<dbase::Table>()), m_cache(cachedRowsLimit)
{
    // The row count is taken once here and again only on refresh, post or delete.
    m_count = static_cast<int>(m_table.recordCount());
}

RecordTableModel::~RecordTableModel() = default;

const dbase::FieldDescriptor& RecordTableModel::field(int column) const
{
    return m_table.fieldDescriptor(at(column));
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    // While an unposted row is being inserted, it adds one grid row that is not yet in the table.
    return parent.isValid() ? 0 : m_count + (m_insertRow >= 0 ? 1 : 0);
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_table.fieldCount());
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString caption = m_captions.value(section);
    // A column with no caption, or with an empty one, falls back to its field name in the table.
    return caption.isEmpty() ? QString::fromStdString(field(section).name) : caption;
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Memos and pictures have the field editor; the grid edits the values that fit a cell.
    if (!m_readOnly && index.isValid() && !field(index.column()).usesMemoFile())
        result |= Qt::ItemIsEditable;
    return result;
}

int RecordTableModel::tableRowOf(int row) const
{
    // Grid rows below the inserted row stand one table row further up; for example, with an insert
    // at 3, grid row 5 reads table row 4.
    return m_insertRow >= 0 && row > m_insertRow ? row - 1 : row;
}

bool RecordTableModel::positionTable(int tableRow) const
{
    // Out-of-range rows, including the unposted insert, fail without moving the table.
    if (tableRow < 0 || tableRow >= m_count)
        return false;
    // From the first row when that is nearer than the row the table stands on.
    if (m_tableRow < 0 || m_table.eof() || m_table.bof() || tableRow < std::abs(tableRow - m_tableRow)) {
        // Example: standing on 100 and asked for 10, the distance 90 is more than 10, so the walk
        // starts from first() and moves 10; asked for 95, it moves -5 from 100.
        m_table.first();
        m_tableRow = 0;
    }
    const std::int64_t moved = m_table.moveBy(tableRow - m_tableRow);
    m_tableRow += static_cast<int>(moved);
    // moveBy reports how far it really went, so a short move is caught here.
    return m_tableRow == tableRow && !m_table.eof() && !m_table.bof();
}

const QStringList* RecordTableModel::rowTexts(int row) const
{
    // The cache owns the list; the pointer is only good until the next insert into the cache, so
    // callers use it at once.
    if (const QStringList* cached = m_cache.object(row))
        return cached;
    try {
        if (!positionTable(tableRowOf(row)))
            return nullptr;
        auto* texts = new QStringList(textsOf(m_table));
        m_cache.insert(row, texts);
        return texts;
    } catch (const dbase::DatabaseError&) {
        // An unreadable row shows as empty cells instead of raising an error on every repaint.
        return nullptr;
    }
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.row() == m_editRow || index.row() == m_insertRow)
        return textOf(*m_writer, index.column());
    const QStringList* texts = rowTexts(index.row());
    return texts ? texts->value(index.column()) : QVariant();
}

QStringList RecordTableModel::textsOf(const dbase::Table& record) const
{
    QStringList texts;
    for (int column = 0; column < columnCount(); ++column)
        texts.append(textOf(record, column));
    return texts;
}

QString RecordTableModel::textOf(const dbase::Table& record, int column) const
{
    const dbase::FieldDescriptor& descriptor = field(column);
    try {
        if (descriptor.isDate())
            return store::columnDate(record, column).toString(dateFormat);
        if (descriptor.isBinary())
            return record.isNull(at(column)) ? QString() : QStringLiteral("(Picture)");
        if (descriptor.isMemo())
            return store::columnMemoLines(record, column).value(0);
        return store::columnText(record, column);
    } catch (const dbase::EngineError&) {
        // One damaged field shows as a marker, and the rest of the row still shows.
        return QStringLiteral("(Damaged)");
    }
}

void RecordTableModel::assignText(dbase::Table& record, int column, const QString& text) const
{
    const dbase::FieldDescriptor& descriptor = field(column);
    // Text that is empty or only blanks clears the field, whatever its type.
    if (text.trimmed().isEmpty()) {
        record.clear(at(column));
    } else if (descriptor.isNumeric()) {
        // Lenient parsing with the user's locale decimal separator.
        record.setNumber(at(column), store::parseLenientNumber(text, QLocale().decimalPoint().at(0)));
    } else if (descriptor.isDate()) {
        const QDate date = QDate::fromString(text.trimmed(), dateFormat);
        if (!date.isValid())
            throw dbase::DatabaseError("'" + text.toStdString() + "' is not a valid date");
        store::setColumnDate(record, column, date);
    } else {
        // Not cut, not given question marks: the edit is refused with the reason.
        const QString unstorable = messages::unstorableCharactersMessage(text);
        if (!unstorable.isEmpty())
            throw dbase::DatabaseError(unstorable.toStdString());
        // Too-long text is refused rather than cut, as the engine would do otherwise.
        if (descriptor.isText() && text.size() > descriptor.length)
            throw dbase::DatabaseError(
                editors::FieldInputGuard::tooLongMessage(descriptor.length, text.size()).toStdString());
        store::setColumnText(record, column, text);
    }
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Cells that flags() makes read-only, such as memos or any cell in read-only mode, are refused
    // before any lock is taken.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    return changeRow(index.row(), [&](dbase::Table& record) { assignText(record, index.column(), text); });
}

void RecordTableModel::reportError(const std::exception& error) const
{
    m_prompts.error(QString::fromLocal8Bit(error.what()));
}

bool RecordTableModel::openWriter()
{
    // Opened once and then reused for every later change.
    if (m_writer->isOpen())
        return true;
    try {
        m_writer->open(m_table.folder(), m_table.fileName(), false);
    } catch (const dbase::DatabaseError& error) {
        reportError(error);
        return false;
    }
    // New rows are numbered and marked here as the table itself would do it.
    m_writer->afterInsert = m_table.afterInsert;
    m_writer->beforePost = m_table.beforePost;
    m_writer->afterPost = m_table.afterPost;
    return true;
}

bool RecordTableModel::withRecordOf(int row, const std::function<void(dbase::Table&)>& action)
{
    if (!openWriter())
        return false;
    try {
        // A row out of range returns false with no prompt; only engine errors are shown.
        if (!positionTable(tableRowOf(row)))
            return false;
        // The writer follows the table onto the same record.
        m_writer->goToCurrent(m_table);
        action(*m_writer);
        return true;
    } catch (const dbase::DatabaseError& error) {
        reportError(error);
        return false;
    }
}

dbase::Table& RecordTableModel::recordOf(int row)
{
    // The row being changed is returned as it stands, with its unposted changes.
    if (row == m_editRow)
        return *m_writer;
    // Another row in edit state is posted first, because the writer can hold only one record.
    if (isEditing())
        postRow();
    withRecordOf(row, [](dbase::Table&) {});
    return *m_writer;
}

bool RecordTableModel::editRow(int row)
{
    if (m_readOnly)
        return false;
    if (row == m_editRow)
        return true;
    // The row editing before is posted first; if that post fails, the new row is not taken.
    if ((isEditing() && !postRow()) || !withRecordOf(row, [](dbase::Table& record) { record.edit(); }))
        return false;
    m_editRow = row;
    emit editingChanged();
    return true;
}

bool RecordTableModel::insertRowAt(int row)
{
    if (m_readOnly || (isEditing() && !postRow()) || !openWriter())
        return false;
    // Example: with 5 rows, a request for row 9 becomes 5, which appends at the end.
    row = std::clamp(row, 0, m_count);
    try {
        m_writer->append();
    } catch (const dbase::DatabaseError& error) {
        reportError(error);
        return false;
    }
    beginInsertRows({}, row, row);
    // Rows from the insert point down now map to other table rows, so no cached text still fits.
    m_cache.clear();
    m_insertRow = row;
    endInsertRows();
    // Only now: the grid's current row moves while the row goes in, and that must not post it.
    m_editRow = row;
    emit editingChanged();
    return true;
}

bool RecordTableModel::changeRow(int row, const std::function<void(dbase::Table&)>& change)
{
    if (!editRow(row))
        return false;
    try {
        // Both engine error kinds are shown and leave the row in edit state.
        change(*m_writer);
    } catch (const dbase::DatabaseError& error) {
        reportError(error);
        return false;
    } catch (const dbase::EngineError& error) {
        reportError(error);
        return false;
    }
    // The whole row is signalled, not just the changed column.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

bool RecordTableModel::postRow()
{
    if (!isEditing())
        return true;
    try {
        // If the post fails, the row stays in edit state with its changes.
        m_writer->post();
    } catch (const dbase::DatabaseError& error) {
        reportError(error);
        return false;
    }
    m_editRow = -1;
    m_insertRow = -1;
    // -1 marks that no row was removed; a posted insert raises the table count, so this ends in a
    // model reset.
    rowsChanged(-1);
    emit editingChanged();
    return true;
}

void RecordTableModel::cancelRow()
{
    if (!isEditing())
        return;
    const int row = m_editRow;
    m_writer->cancel();
    m_editRow = -1;
    if (m_insertRow >= 0) {
        // The unposted row was never in the table, so it is removed from the grid.
        beginRemoveRows({}, row, row);
        m_insertRow = -1;
        m_cache.clear();
        endRemoveRows();
    } else {
        // An edited row goes back to its stored values.
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    emit editingChanged();
}

bool RecordTableModel::deleteRow(int row)
{
    if (m_readOnly)
        return false;
    if (row == m_insertRow) {
        // An unposted row only needs to be dropped; there is nothing to delete in the table.
        cancelRow();
        return true;
    }
    // Unposted changes to the row being deleted are dropped, not posted.
    if (row == m_editRow)
        cancelRow();
    else if (isEditing() && !postRow())
        return false;
    if (!withRecordOf(row, [](dbase::Table& record) { record.deleteRecord(); }))
        return false;
    rowsChanged(row);
    return true;
}

void RecordTableModel::refresh()
{
    // A failed post leaves everything as it was.
    if (isEditing() && !postRow())
        return;
    beginResetModel();
    m_cache.clear();
    m_tableRow = -1;
    m_count = static_cast<int>(m_table.recordCount());
    endResetModel();
}

// After a post or a delete: the rows are read again; the grid keeps its place when it can.
void RecordTableModel::rowsChanged(int removedRow)
{
    // A post may move a record in tag order, so no cached row can be kept.
    m_cache.clear();
    m_tableRow = -1;
    const int count = static_cast<int>(m_table.recordCount());
    const int lastColumn = columnCount() - 1;
    // Same count: every row's texts may have moved, so all of them are signalled again.
    if (count == rowCount()) {
        m_count = count;
        if (count > 0)
            emit dataChanged(index(0, 0), index(count - 1, lastColumn));
    } else if (removedRow >= 0 && count == rowCount() - 1) {
        // Exactly one row fewer after a delete: only that row leaves, and the grid keeps its
        // scroll position.
        beginRemoveRows({}, removedRow, removedRow);
        m_count = count;
        endRemoveRows();
    } else {
        // Any other count change, such as a posted insert, resets the view.
        beginResetModel();
        m_count = count;
        endResetModel();
    }
}
