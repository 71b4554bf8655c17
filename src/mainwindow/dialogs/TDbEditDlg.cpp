/*
 * A maximized dialog that shows a table in a grid through RecordTableModel, with a navigator for
 * moving, inserting, deleting, editing, posting, cancelling and refreshing. The table is attached
 * on the first show, not at construction. It is detached when the dialog is done or destroyed:
 * closed, then opened again with the tag it had. Moving off a changed row posts it, and a failed
 * post brings the grid back to that row. A double click opens TFieldDlg on the cell; for memos and
 * pictures the dialog minimizes meanwhile and, through a window tag, skips the first-show work
 * when it comes back.
 */
#include "TDbEditDlg.h"

#include "controls/HelpPages.h"
#include "dbase/Errors.h"
#include "dbase/Table.h"
#include "RecordTableModel.h"
#include "TDBNavigator.h"
#include "TFieldDlg.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

const QString TDbEditDlg::caption = QStringLiteral("Table Viewer");
// Added to the window title in showEvent when the dialog is read-only.
const QString TDbEditDlg::readOnlyCaptionSuffix = QStringLiteral(" - Read Only Mode");

namespace {

using Button = TDBNavigator::Button;

// The tag a window gets while another one has hidden it for a moment: its show skips the first-show work.
constexpr int hiddenWindowTag = 1000;
// Added to the wider of the header text and the values.
constexpr int cellPadding = 12;
// The grid's base colour in read-only mode.
const QColor silver(192, 192, 192);

// Pixels a column needs to show its values: dates and numbers are digits, which are wider than the
// average character of most fonts.
int valuesWidth(const dbase::FieldDescriptor& field, const QFontMetrics& metrics)
{
    if (field.isDate())
        return metrics.horizontalAdvance(QStringLiteral("00/00/0000"));
    if (field.usesMemoFile())
        return 12 * metrics.averageCharWidth();
    // At least one character, so a zero-length field still gets some room.
    const int characters = std::max<int>(field.length, 1);
    if (field.isNumeric())
        return characters * std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(QLatin1Char('0')));
    return characters * metrics.averageCharWidth();
}

} // namespace

// Only widgets are built here; the table is touched first in showEvent.
TDbEditDlg::TDbEditDlg(dbase::Table& table, const QString& folder, const QString& fileName, int hiddenColumns,
                       bool readOnly, QWidget* parent)
    : QDialog(parent), m_table(table), m_folder(folder), m_fileName(fileName), m_hiddenColumns(hiddenColumns),
      m_readOnly(readOnly), m_prompts(this)
{
    setObjectName(QStringLiteral("DbEditDlg"));
    setWindowTitle(caption);
    setProperty("helpContext", helpContext);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("Double Click to Edit Selected Field"));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click opens the field editor; typing edits the cell in place.
    DBGrid1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    DBNavigator1 = new TDBNavigator;
    CloseBtn = new QPushButton(QStringLiteral("&Close"));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    HelpBtn = new QPushButton(QStringLiteral("Help"));
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(DBNavigator1);
    bottom->addStretch();
    bottom->addWidget(CloseBtn);
    bottom->addWidget(HelpBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpBtn, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    connect(DBNavigator1, &TDBNavigator::clicked, this,
            [this](Button which) { navigate(static_cast<int>(which)); });
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { editField(index.column()); });
    // The dialog starts maximized.
    setWindowState(windowState() | Qt::WindowMaximized);
}

TDbEditDlg::~TDbEditDlg()
{
    // Does nothing when done() has already detached the table.
    detachTable();
}

void TDbEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Skipped when the dialog comes back from the field editor, or on any show after the table is
    // attached.
    if (property("tag").toInt() == hiddenWindowTag || m_model)
        return;
    if (!attachTable()) {
        m_prompts.error(QStringLiteral("Database could not be open!"));
        // Queued so that the dialog closes only after the show event has run.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    for (int column = 0; column < m_hiddenColumns; ++column)
        DBGrid1->setColumnHidden(column, true);
    if (m_readOnly) {
        DBNavigator1->setVisibleButtons(TDBNavigator::movingButtons);
        QPalette palette = DBGrid1->palette();
        palette.setColor(QPalette::Base, silver);
        DBGrid1->setPalette(palette);
        setWindowTitle(caption + readOnlyCaptionSuffix);
    }
    narrowWideColumns();
    // Starts on the first row, in the first column that is not hidden.
    setCurrentRow(0);
    updateNavigator();
}

bool TDbEditDlg::attachTable()
{
    // A table that is already open is used as it stands.
    if (!m_table.isOpen()) {
        try {
            m_table.open(QFile::encodeName(m_folder).toStdString(),
                         QFile::encodeName(m_fileName).toStdString());
        } catch (const dbase::DatabaseError&) {
            return false;
        }
    }
    // Kept so that detachTable can open the table again with the same tag.
    m_tag = m_table.activeTag();
    m_model = new RecordTableModel(m_table, m_prompts, this);
    m_model->setReadOnly(m_readOnly);
    // Empty captions for the hidden columns line up m_captions with the visible ones; for example,
    // with 2 hidden columns, m_captions[0] names column 2.
    QStringList byColumn(m_hiddenColumns);
    m_model->setColumnCaptions(byColumn + m_captions);
    DBGrid1->setModel(m_model);
    connect(m_model, &RecordTableModel::editingChanged, this, &TDbEditDlg::updateNavigator);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TDbEditDlg::updateNavigator);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TDbEditDlg::updateNavigator);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDbEditDlg::updateNavigator);
    // The selection model exists only once the grid has a model, so this is connected here.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentRowChanged(current.row()); });
    return true;
}

// The table is closed and opened again, so that the record window finds it freshly positioned.
void TDbEditDlg::detachTable()
{
    if (!m_model)
        return;
    // Unhidden before the model goes, so the next model starts with every column shown.
    for (int column = 0; column < m_hiddenColumns; ++column)
        DBGrid1->setColumnHidden(column, false);
    DBGrid1->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    // Copied before close().
    const std::string folder = m_table.folder();
    const std::string fileName = m_table.fileName();
    m_table.close();
    try {
        m_table.open(folder, fileName, false, m_tag);
    } catch (const dbase::DatabaseError&) {
        // The record window opens it again when it takes over.
    }
}

int TDbEditDlg::naturalWidth(int column) const
{
    // Read through the model, so a column with no caption measures its field name.
    const QString caption = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int header = DBGrid1->horizontalHeader()->fontMetrics().horizontalAdvance(caption);
    const int values = valuesWidth(m_model->field(column), DBGrid1->fontMetrics());
    return std::max(header, values) + cellPadding;
}

void TDbEditDlg::narrowWideColumns()
{
    const QScreen* display = screen();
    // Example: a 1920-pixel screen caps each column at 960; with no screen the cap is 320.
    const int half = (display ? display->geometry().width() : 640) / 2;
    for (int column = 0; column < m_model->columnCount(); ++column)
        DBGrid1->setColumnWidth(column, std::min(naturalWidth(column), half));
}

int TDbEditDlg::currentRow() const
{
    return DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : -1;
}

void TDbEditDlg::setCurrentRow(int row)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    row = std::clamp(row, 0, m_model->rowCount() - 1);
    // Keeps the current column; with no current index it takes the first column after the hidden
    // ones, limited to the last column.
    const int column = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().column() : m_hiddenColumns;
    DBGrid1->setCurrentIndex(m_model->index(row, std::min(column, m_model->columnCount() - 1)));
}

// Leaving a changed row posts it, as a data-aware grid does; a post that fails brings the grid back.
void TDbEditDlg::currentRowChanged(int row)
{
    const int editing = m_model->editingRow();
    if (editing >= 0 && editing != row && !m_model->postRow())
        QTimer::singleShot(0, this, [this, editing] { setCurrentRow(editing); });
    updateNavigator();
}

void TDbEditDlg::navigate(int which)
{
    const int row = currentRow();
    switch (static_cast<Button>(which)) {
    case Button::First:
        setCurrentRow(0);
        break;
    case Button::Prior:
        setCurrentRow(row - 1);
        break;
    case Button::Next:
        setCurrentRow(row + 1);
        break;
    case Button::Last:
        setCurrentRow(m_model->rowCount() - 1);
        break;
    case Button::Insert:
        // The new row goes above the current one, or at the top when there is none.
        if (m_model->insertRowAt(std::max(row, 0)))
            setCurrentRow(std::max(row, 0));
        break;
    case Button::Delete:
        if (row >= 0 && m_prompts.askYesNo(QStringLiteral("Delete record?")))
            m_model->deleteRow(row);
        // Clamped, so after deleting the last row the new last row becomes current.
        setCurrentRow(row);
        break;
    case Button::Edit:
        if (row >= 0)
            m_model->editRow(row);
        break;
    case Button::Post:
        m_model->postRow();
        // A post can reset the model, so the current row is set again.
        setCurrentRow(row);
        break;
    case Button::Cancel:
        m_model->cancelRow();
        setCurrentRow(row);
        break;
    case Button::Refresh:
        m_model->refresh();
        setCurrentRow(row);
        break;
    }
    updateNavigator();
}

void TDbEditDlg::updateNavigator()
{
    if (!m_model)
        return;
    const int row = currentRow();
    const int count = m_model->rowCount();
    const bool editing = m_model->isEditing();
    // First and Prior share one rule, as do Next and Last.
    DBNavigator1->setButtonEnabled(Button::First, count > 0 && row > 0);
    DBNavigator1->setButtonEnabled(Button::Prior, count > 0 && row > 0);
    DBNavigator1->setButtonEnabled(Button::Next, count > 0 && row < count - 1);
    DBNavigator1->setButtonEnabled(Button::Last, count > 0 && row < count - 1);
    DBNavigator1->setButtonEnabled(Button::Insert, !m_readOnly);
    DBNavigator1->setButtonEnabled(Button::Delete, !m_readOnly && count > 0);
    // Edit is disabled while a row is already in edit state.
    DBNavigator1->setButtonEnabled(Button::Edit, !m_readOnly && count > 0 && !editing);
    DBNavigator1->setButtonEnabled(Button::Post, editing);
    DBNavigator1->setButtonEnabled(Button::Cancel, editing);
    DBNavigator1->setButtonEnabled(Button::Refresh, true);
}

void TDbEditDlg::editField(int column)
{
    const int row = currentRow();
    if (!m_model || row < 0 || column < 0)
        return;
    // A memo or a picture gets the screen to itself; the view comes back without its first-show work.
    const bool large = m_model->field(column).usesMemoFile();
    // Saved to restore maximized or normal after the editor closes.
    const Qt::WindowStates state = windowState();
    if (large) {
        // Set before the window hides, so the show that follows skips the first-show work.
        setProperty("tag", hiddenWindowTag);
        showMinimized();
    }
    {
        // For large fields the editor has no parent, so it is not tied to the minimized dialog;
        // the block ends it before the dialog comes back.
        TFieldDlg editor(*m_model, row, column, large ? nullptr : this);
        editor.exec();
    }
    if (large) {
        setWindowState(state);
        show();
        // Cleared only after show(), which has already checked it.
        setProperty("tag", 0);
    }
}

void TDbEditDlg::done(int result)
{
    // A changed row that fails to post keeps the dialog open.
    if (m_model && m_model->isEditing() && !m_model->postRow())
        return;
    detachTable();
    QDialog::done(result);
}
