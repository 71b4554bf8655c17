/*
 * Edits the lookup lists of a record database. Each entry gets a radio button whose id is its
 * index; checking one reopens the shared table m_list on that list and puts a read-only
 * RecordTableModel over it in the grid. New, Edit and Delete ask through input boxes and run their
 * change through changeList, which reports a failure and then refreshes the grid on the record the
 * table stands on. UpdateLists reuses m_list for each list in turn while it scans the session's
 * record table. Because the grid and the edits share m_list, closeList must run before m_list is
 * reopened or closed, and done packs every list on every close.
 */
#include "TListDlg.h"

#include "controls/BusyCursor.h"
#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "RecordTableModel.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/FileNames.h"
#include "store/Session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

const QString TListDlg::caption = QStringLiteral("Edit Lists");
const std::string TListDlg::listTag = "IDX";

namespace {

// List items sit in the first column; reading, writing and the width check all use it.
constexpr std::size_t valueColumn = 0;

QPushButton* button(const QString& text, const char* name)
{
    auto* result = new QPushButton(text);
    result->setObjectName(QLatin1String(name));
    return result;
}

// The physical record the table stands on, counted as a row in the table's order; -1 when there is none.
int rowOfRecord(dbase::Table& table, dbase::Table::Bookmark record)
{
    // Moves the table's cursor: it ends on the found record, or past the end when none matches.
    int row = 0;
    for (table.first(); !table.eof(); table.next(), ++row) {
        if (table.bookmark() == record)
            return row;
    }
    return -1;
}

} // namespace

TListDlg::TListDlg(const store::Session& session, const QList<lookup::ListEntry>& entries, QWidget* parent)
    : QDialog(parent), m_session(session), m_entries(entries), m_choices(new QButtonGroup(this)),
      m_prompts(this), m_list(std::make_unique<dbase::Table>())
{
    setObjectName(QStringLiteral("ListDlg"));
    setWindowTitle(caption);
    setProperty("helpContext", helpContext);

    RadioGroup1 = new QGroupBox(QStringLiteral("Lists"));
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* radios = new QVBoxLayout(RadioGroup1);
    // Button ids are entry indexes, so checkedId and idToggled give the index openList needs.
    for (int i = 0; i < m_entries.size(); ++i) {
        auto* radio = new QRadioButton(m_entries[i].caption);
        m_choices->addButton(radio, i);
        radios->addWidget(radio);
    }
    radios->addStretch();

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid never edits; changes go only through the buttons.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    EditBtn = button(QStringLiteral("&Edit"), "EditBtn");
    NewBtn = button(QStringLiteral("&New"), "NewBtn");
    DeleteBtn = button(QStringLiteral("&Delete"), "DeleteBtn");
    UpdateBtn = button(QStringLiteral("&Update Lists"), "UpdateBtn");
    CloseBtn = button(QStringLiteral("&Close"), "CloseBtn");
    HelpBtn = button(QStringLiteral("Help"), "HelpBtn");
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {EditBtn, NewBtn, DeleteBtn, UpdateBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpBtn);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(520, 320);

    // idToggled also fires for the button being unchecked; only the newly checked one opens its
    // list.
    connect(m_choices, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            openList(id);
    });
    connect(EditBtn, &QPushButton::clicked, this, &TListDlg::EditItem);
    connect(NewBtn, &QPushButton::clicked, this, &TListDlg::NewItem);
    connect(DeleteBtn, &QPushButton::clicked, this, &TListDlg::DeleteItem);
    connect(UpdateBtn, &QPushButton::clicked, this, &TListDlg::UpdateLists);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });

    // With no entries, openList finds index 0 out of range and leaves no list open.
    selectEntry(0);
}

TListDlg::~TListDlg()
{
    // Detaches the grid before m_list, which the model reads, is destroyed.
    closeList();
}

int TListDlg::selectedEntry() const
{
    // -1 when no radio is checked.
    return m_choices->checkedId();
}

void TListDlg::selectEntry(int index)
{
    if (QAbstractButton* radio = m_choices->button(index)) {
        // Signals are blocked so the list opens once, through the explicit call below, even when
        // the radio was already checked or there is no button.
        const QSignalBlocker quiet(m_choices);
        radio->setChecked(true);
    }
    openList(index);
}

void TListDlg::openList(int index)
{
    // An out-of-range index leaves the grid empty and m_model null.
    closeList();
    if (index < 0 || index >= m_entries.size())
        return;
    const QString& name = m_entries[index].listName;
    try {
        m_list->open(store::localPath(m_session.folders.database), store::localPath(name), false, listTag);
    } catch (const dbase::DatabaseError&) {
        m_prompts.error(QStringLiteral("Cannot open the file: ") + name);
        return;
    }
    m_model = new RecordTableModel(*m_list, m_prompts, this);
    m_model->setReadOnly(true);
    DBGrid1->setModel(m_model);
    // Puts the grid on the first item so Edit and Delete have a row.
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, 0));
}

// The grid lets go of the table before it closes.
void TListDlg::closeList()
{
    // The view drops the model before it is deleted, and the model goes before its table closes.
    DBGrid1->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_list->close();
}

int TListDlg::currentRow() const
{
    // -1 when the grid has no current row.
    return DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
}

bool TListDlg::positionOnRow(int row)
{
    if (row < 0 || !m_list->isOpen())
        return false;
    m_list->first();
    // Succeeds only when moveBy reports moving the full count and the table is not past its end;
    // row 5 of a three-item list fails.
    return m_list->moveBy(row) == row && !m_list->eof();
}

// A failed change is cancelled and reported; the grid then shows the list as it is, on the record the table
// stands on (or on the row it was on), and has the focus.
void TListDlg::changeList(const QString& failure, const std::function<void(dbase::Table&)>& change)
{
    // Taken first because the change moves the table's cursor.
    const int row = currentRow();
    try {
        change(*m_list);
    } catch (const dbase::DatabaseError&) {
        // A closed table has nothing to cancel.
        if (m_list->isOpen())
            m_list->cancel();
        m_prompts.error(failure);
    }
    // Runs after success and failure alike, so the grid shows the list's real state.
    showCurrentRecord(row);
}

void TListDlg::showCurrentRecord(int fallbackRow)
{
    if (!m_model)
        return;
    int row = fallbackRow;
    try {
        // A bookmark of 0 or a failing search keeps the fallback row.
        if (const dbase::Table::Bookmark record = m_list->bookmark(); record != 0)
            row = rowOfRecord(*m_list, record);
    } catch (const dbase::DatabaseError&) {
    }
    // Refreshed after the search, so the grid sees added or removed records.
    m_model->refresh();
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(std::clamp(row, 0, m_model->rowCount() - 1), 0));
}

void TListDlg::NewItem()
{
    bool ok = false;
    const QString value =
        QInputDialog::getText(this, QStringLiteral("Add New Item"), QStringLiteral("New List Item:"),
                              QLineEdit::Normal, QString(), &ok);
    // Cancel or unstorable text changes nothing, but the grid still takes the focus.
    if (ok && messages::isStorableText(this, value)) {
        changeList(QStringLiteral("Could not Add the Item!"), [&](dbase::Table& list) {
            list.append();
            store::setColumnText(list, valueColumn, value);
            list.post();
        });
    }
    DBGrid1->setFocus();
}

void TListDlg::EditItem()
{
    // When the row cannot be read, the input box starts empty.
    const int row = currentRow();
    QString current;
    try {
        if (positionOnRow(row))
            current = store::columnText(*m_list, valueColumn);
    } catch (const dbase::DatabaseError&) {
    }
    bool ok = false;
    const QString value =
        QInputDialog::getText(this, QStringLiteral("Edit Item"), QStringLiteral("Modify List Item:"),
                              QLineEdit::Normal, current, &ok);
    if (ok && messages::isStorableText(this, value)) {
        changeList(QStringLiteral("Could not Modify the Item!"), [&](dbase::Table& list) {
            // Positioned again because the cursor may have moved while the input box was open; a
            // miss throws so changeList reports it.
            if (!positionOnRow(row))
                throw dbase::DatabaseError("there is no current item");
            list.edit();
            store::setColumnText(list, valueColumn, value);
            list.post();
        });
    }
    DBGrid1->setFocus();
}

void TListDlg::DeleteItem()
{
    const int row = currentRow();
    // The row is taken before the question, while the grid still shows it.
    if (m_prompts.askYesNo(QStringLiteral("Are you sure you want to Delete this Item?"))) {
        changeList(QStringLiteral("Could not Delete the Item!"), [&](dbase::Table& list) {
            if (!positionOnRow(row))
                throw dbase::DatabaseError("there is no current item");
            list.deleteRecord();
        });
    }
    DBGrid1->setFocus();
}

void TListDlg::reportWithNormalCursor(const QString& text)
{
    // Pops the wait cursor for the message box and pushes it back, so the override-cursor stack is
    // left as it was.
    QApplication::restoreOverrideCursor();
    m_prompts.error(text);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TListDlg::UpdateLists()
{
    // m_list is about to be reopened on each list, so the grid must let go of it first.
    closeList();
    QString unexpected;
    {
        const BusyCursor busy;
        dbase::Table records;
        try {
            records.open(store::localPath(m_session.folders.database),
                         store::localPath(m_session.tableFileName));
            for (const lookup::ListEntry& entry : m_entries) {
                try {
                    // Each list fails on its own: the error is shown and the next entry still
                    // runs.
                    const int tooLong = addMissingValues(records, entry);
                    if (tooLong > 0)
                        reportWithNormalCursor(
                            QStringLiteral("%1 value(s) of \"%2\" are longer than the list holds "
                                           "and were not added.")
                                .arg(tooLong)
                                .arg(entry.caption));
                } catch (const dbase::DatabaseError&) {
                    reportWithNormalCursor(QStringLiteral("Could not open file: ") + entry.listName);
                }
            }
        } catch (const dbase::DatabaseError& error) {
            // Kept until the busy cursor is gone, then shown below.
            unexpected = QString::fromLocal8Bit(error.what());
        }
        // Leaves m_list closed for selectEntry, which reopens the first list.
        m_list->close();
    }
    selectEntry(0);
    if (!unexpected.isEmpty())
        m_prompts.error(unexpected);
}

// Every non-empty value of the entry's field that the list's key search does not find exactly, once; gives
// the number of values too long for the list.
int TListDlg::addMissingValues(dbase::Table& records, const lookup::ListEntry& entry)
{
    // Rewound for each entry, since the previous entry left the records at the end.
    records.first();
    m_list->close();
    m_list->open(store::localPath(m_session.folders.database), store::localPath(entry.listName), false,
                 listTag);
    // fieldNumber counts from 1; field 3 is read from column 2 + FirstFieldOffset.
    const auto column = static_cast<std::size_t>(entry.fieldNumber - 1 + store::FirstFieldOffset);
    const std::size_t width = m_list->fieldDescriptor(valueColumn).length;
    int tooLong = 0;
    for (; !records.eof(); records.next()) {
        std::string value = records.asString(column);
        // Trailing spaces go, so "Red   " is looked up as "Red".
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        // A shortened value would be offered as if it were the record's own, so it stays out of the list.
        if (value.size() > width) {
            ++tooLong;
            continue;
        }
        // Values added earlier in this scan are found too, so a value many records share is added
        // once.
        if (value.empty() || m_list->findKey(value))
            continue;
        m_list->append();
        m_list->setString(valueColumn, value);
        m_list->post();
    }
    return tooLong;
}

// Each list gets rid of its deleted items; one that is in use, or unreadable, says so and the others go on.
void TListDlg::packLists()
{
    // The open list is released so it can be reopened for packing.
    closeList();
    const BusyCursor busy;
    const std::string folder = store::localPath(m_session.folders.database);
    for (const lookup::ListEntry& entry : m_entries) {
        const std::string name = store::localPath(entry.listName);
        // Lists with no file are skipped without a message.
        if (!dbase::tableExists(folder, name))
            continue;
        try {
            dbase::Table list;
            list.open(folder, name, true);
            list.pack();
        } catch (const dbase::DatabaseError& error) {
            reportWithNormalCursor(QString::fromLocal8Bit(error.what()));
        }
    }
}

void TListDlg::done(int result)
{
    // Every close path passes through done, so Close, Escape and the window's close button all
    // pack.
    packLists();
    QDialog::done(result);
}
