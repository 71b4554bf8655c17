/*
 * Builds the "Summary" dialog and refreshes it whenever a choice changes. The constructor opens
 * the record table once to fill the two field lists. Choosing a "Summary By" field makes collect()
 * reopen the table and gather the groups in the filter scope into m_groups; sortAndShow() then
 * orders them and showGroups() writes them into the grid and the total labels. The numeric field
 * choice is written back into the shared settings before collecting again. Graph and Print both
 * work from the groups already in m_groups and only report an empty list when nothing has been
 * collected.
 */
#include "TSummaryDlg.h"

#include "controls/BusyCursor.h"
#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "dbase/Table.h"
#include "printing/ReportDestination.h"
#include "store/DatabaseFolder.h"
#include "store/FileNames.h"
#include "SummaryReport.h"
#include "TPieGraphDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Room the grid keeps beside its columns (frame and scroll bar).
constexpr int gridAllowance = 26;

// A numeric field counts as summable only when it is stored as a float or has decimal places, so a
// whole-number numeric field is left out of the "Numeric Field" list.
bool isFloating(const dbase::FieldDescriptor& field)
{
    return field.isNumeric() && (field.type == dbase::FieldType::Float || field.decimals > 0);
}

} // namespace

TSummaryDlg::TSummaryDlg(const QString& folder, const QString& fileName, const QStringList& captions,
                         store::FilterScope scope, search::SummarySettings& settings, QWidget* parent)
    : QDialog(parent), m_folder(folder), m_fileName(fileName), m_captions(captions), m_scope(scope),
      m_settings(settings)
{
    setObjectName(QStringLiteral("SummaryDlg"));
    setWindowTitle(QStringLiteral("Summary"));
    setToolTip(QStringLiteral("Select 'Summary By' data field"));
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel(QStringLiteral("Summary By:"), this), 0, 0);
    SummaryByBox = new QComboBox(this);
    SummaryByBox->setObjectName(QStringLiteral("SummaryByBox"));
    choices->addWidget(SummaryByBox, 0, 1);
    NumericFieldLabel = new QLabel(QStringLiteral("Numeric Field:"), this);
    choices->addWidget(NumericFieldLabel, 1, 0);
    NumericFieldBox = new QComboBox(this);
    NumericFieldBox->setObjectName(QStringLiteral("NumericFieldBox"));
    choices->addWidget(NumericFieldBox, 1, 1);
    choices->setColumnStretch(1, 1);
    layout->addLayout(choices);

    // The fields a record table offers: every caption whose column is no memo or picture to group by,
    // the floating-point numbers to sum.
    try {
        // This table lives only for the loop below; if opening or reading fails, the message is
        // shown and each list keeps the entries added so far.
        dbase::Table table;
        table.open(store::localPath(folder), store::localPath(fileName));
        for (int i = 0; i < captions.size(); ++i) {
            // Caption i belongs to table column i + FirstFieldOffset, and that column number is
            // what each list entry carries as its data; captions past the table's last field are
            // dropped.
            const int column = i + store::FirstFieldOffset;
            if (column >= static_cast<int>(table.fieldCount()))
                break;
            const dbase::FieldDescriptor& field = table.fieldDescriptor(static_cast<std::size_t>(column));
            // A field can go into both lists: any field that does not use the memo file can be
            // grouped by, and floating ones can also be summed.
            if (!field.usesMemoFile())
                SummaryByBox->addItem(captions.at(i), column);
            if (isFloating(field))
                NumericFieldBox->addItem(captions.at(i), column);
        }
    } catch (const std::runtime_error& error) {
        messages::error(this, QString::fromUtf8(error.what()));
    }
    // No field is chosen at first, so the grid stays empty until the user picks one; "activated"
    // is emitted only for user choices, so this line does not start a collect.
    SummaryByBox->setCurrentIndex(-1);
    // The list holds column numbers and the setting holds one less; when no entry matches,
    // findData gives -1 and the box shows no choice.
    NumericFieldBox->setCurrentIndex(NumericFieldBox->findData(m_settings.SummaryValueField + 1));
    // With fewer than two summable fields there is nothing to choose between, so the label and box
    // are hidden.
    NumericFieldLabel->setVisible(NumericFieldBox->count() >= 2);
    NumericFieldBox->setVisible(NumericFieldBox->count() >= 2);

    Grid = new QTableWidget(0, 4, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setHorizontalHeaderLabels(headers());
    layout->addWidget(Grid, 1);

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total:"), this));
    totals->addStretch();
    TotalCountLabel = new QLabel(this);
    TotalCountLabel->setObjectName(QStringLiteral("TotalCountLabel"));
    TotalSumLabel = new QLabel(this);
    TotalSumLabel->setObjectName(QStringLiteral("TotalSumLabel"));
    for (QLabel* label : {TotalCountLabel, TotalSumLabel}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(label);
    }
    // Right padding that equals the "%" column plus the grid's frame allowance, so the count and
    // sum labels line up under the Count and sum columns.
    totals->addSpacing(columnWidths[3] + gridAllowance);
    layout->addLayout(totals);

    auto* bottom = new QHBoxLayout;
    auto* sortBox = new QGroupBox(QStringLiteral("Sort By"), this);
    auto* sortLayout = new QHBoxLayout(sortBox);
    SortByGroup = new QButtonGroup(sortBox);
    SortByGroup->setObjectName(QStringLiteral("SortByGroup"));
    const QStringList orders = {QStringLiteral("Name"), QStringLiteral("Value")};
    for (int i = 0; i < orders.size(); ++i) {
        auto* button = new QRadioButton(orders.at(i), sortBox);
        SortByGroup->addButton(button, i);
        sortLayout->addWidget(button);
    }
    // "Name" (id 0) is checked at start; sortAndShow treats every id other than 1 as Name order.
    SortByGroup->button(0)->setChecked(true);
    bottom->addWidget(sortBox);
    bottom->addStretch();
    // autoDefault is turned off so that pressing Enter in a combo box does not trigger one of
    // these buttons.
    const auto button = [this, bottom](const QString& text, const QString& hint, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(hint);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bottom->addWidget(b);
        return b;
    };
    GraphButton = button(QStringLiteral("&Graph"), QStringLiteral("Display Graph"), "GraphButton");
    PrintButton = button(QStringLiteral("&Print"), QStringLiteral("Print Summary"), "PrintButton");
    CloseButton = button(QStringLiteral("&Close"), QStringLiteral("Close Summary Window"), "CloseButton");
    HelpButton = button(QStringLiteral("&Help"), QString(), "HelpButton");
    layout->addLayout(bottom);

    connect(SummaryByBox, &QComboBox::activated, this, &TSummaryDlg::collect);
    connect(NumericFieldBox, &QComboBox::activated, this, &TSummaryDlg::numericFieldChosen);
    connect(SortByGroup, &QButtonGroup::idClicked, this, &TSummaryDlg::sortAndShow);
    connect(GraphButton, &QPushButton::clicked, this, &TSummaryDlg::showGraph);
    connect(PrintButton, &QPushButton::clicked, this, &TSummaryDlg::print);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(HelpButton, &QPushButton::clicked, this, [] { help::showContext(helpContext); });
    resize(560, 420);
    // Fills the grid with empty rows and sets the headers even before any field is chosen.
    showGroups();
}

TSummaryDlg::~TSummaryDlg() = default;

int TSummaryDlg::chosenColumn() const
{
    // -1 means no "Summary By" field is chosen; otherwise the result is the table column stored
    // with the entry.
    return SummaryByBox->currentIndex() >= 0 ? SummaryByBox->currentData().toInt() : -1;
}

QStringList TSummaryDlg::headers() const
{
    const int byColumn = chosenColumn();
    // QStringList::value returns an empty string for an index out of range, so a missing caption
    // gives a blank header instead of failing.
    return {byColumn >= 0 ? m_captions.value(byColumn - store::FirstFieldOffset) : QString(),
            QStringLiteral("Count"), m_captions.value(m_settings.SummaryValueField - 1),
            QStringLiteral("   %")};
}

void TSummaryDlg::collect()
{
    // Without a chosen field, m_groups and the grid are left as they were.
    const int byColumn = chosenColumn();
    if (byColumn < 0)
        return;
    BusyCursor busy;
    try {
        dbase::Table table;
        // A new table is opened for each collect, so every refresh reads the current file
        // contents.
        table.open(store::localPath(m_folder), store::localPath(m_fileName));
        search::SummaryRequest request;
        request.byColumn = byColumn;
        request.valueColumn = m_settings.SummaryValueField + 1;
        // A QuantityField of 0 or less means no quantity column (-1); otherwise each record's
        // count is weighted by that field.
        request.quantityColumn = m_settings.QuantityField > 0 ? m_settings.QuantityField + 1 : -1;
        request.scope = m_scope;
        m_groups.Collect(table, request);
    } catch (const std::runtime_error& error) {
        // After an error the groups are cleared, so the grid and totals show empty rather than
        // stale numbers.
        m_groups = {};
        messages::error(this, QString::fromUtf8(error.what()));
    }
    sortAndShow();
}

void TSummaryDlg::numericFieldChosen(int index)
{
    if (chosenColumn() < 0 || index < 0)
        return;
    // Setting the value here changes the caller's settings object, so the choice stays after the
    // dialog closes; it is only stored once a "Summary By" field has been chosen.
    m_settings.SummaryValueField = NumericFieldBox->itemData(index).toInt() - 1;
    collect();
}

void TSummaryDlg::sortAndShow()
{
    m_groups.Sort(SortByGroup->checkedId() == 1 ? search::SummaryGroups::Order::Value
                                                : search::SummaryGroups::Order::Name);
    showGroups();
}

void TSummaryDlg::showGroups()
{
    Grid->setHorizontalHeaderLabels(headers());
    for (int c = 1; c < 4; ++c)
        Grid->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Enough rows are added to fill the visible area, and always at least one more than there are
    // groups. Example: a viewport 300 px high with 30 px rows fits 10 rows, so 3 groups give 10
    // rows and 15 groups give 16. The max(1, …) guards the division.
    const int rowHeight = std::max(1, Grid->verticalHeader()->defaultSectionSize());
    const int fitting = std::max(0, Grid->viewport()->height() / rowHeight);
    const int groups = static_cast<int>(m_groups.groups().size());
    Grid->clearContents();
    Grid->setRowCount(std::max(fitting, groups + 1));
    for (int i = 0; i < groups; ++i) {
        const QString cells[] = {m_groups.groups().at(i).key, m_groups.countText(i), m_groups.sumText(i),
                                 m_groups.percentText(i)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment((c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            Grid->setItem(i, c, item);
        }
    }
    // When there are no groups, the totals are blanked rather than showing zero values.
    TotalCountLabel->setText(groups > 0 ? m_groups.totalCountText() : QString());
    TotalSumLabel->setText(groups > 0 ? m_groups.totalSumText() : QString());
    fitColumns();
}

void TSummaryDlg::fitColumns()
{
    for (int c = 1; c < 4; ++c)
        Grid->setColumnWidth(c, columnWidths[c]);
    // Column 0 takes the width the fixed columns leave over, but never less than 250. Example: a
    // grid 560 px wide gives 560 − 58 − 83 − 38 − 26 = 355.
    Grid->setColumnWidth(0, std::max(columnWidths[0], Grid->width() - columnWidths[1] - columnWidths[2] -
                                                          columnWidths[3] - gridAllowance));
    // These labels are given the exact widths of the Count and sum columns so the totals line up
    // under them.
    TotalCountLabel->setFixedWidth(columnWidths[1]);
    TotalSumLabel->setFixedWidth(columnWidths[2]);
}

void TSummaryDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The number of filler rows and the width of the first column both depend on the grid's size,
    // so the grid is rebuilt on every resize.
    showGroups();
}

void TSummaryDlg::showGraph()
{
    if (m_groups.isEmpty()) {
        messages::information(this, QString::fromLatin1(EmptyListMessage));
        return;
    }
    // The graph gets the formatted sums, not raw numbers, and the same settings object the dialog
    // received.
    TPieGraphDlg graph(m_groups.keys(), m_groups.sumTexts(),
                       QStringLiteral("Summary By ") + headers().first(), m_settings, this);
    graph.exec();
}

bool TSummaryDlg::printReport(printing::PageEngine& engine, bool toPrinter) const
{
    // The chosen field's caption is used both as the report's title and as its first column
    // header.
    search::SummaryReport report(m_groups, headers().first(), headers());
    report.setStatusFormat(toPrinter ? QStringLiteral("Printing page %p")
                                     : QStringLiteral("Generating page %p"));
    return report.Run(engine);
}

void TSummaryDlg::print()
{
    if (m_groups.isEmpty()) {
        messages::information(this, QString::fromLatin1(EmptyListMessage));
        return;
    }
    printing::TReportSetupDlg setup(this);
    if (setup.exec() != QDialog::Accepted)
        return;
    printing::ReportJob job;
    // The job calls back into printReport, which reads m_groups, so the dialog has to outlive the
    // RunReport call below, and it does because that call is synchronous here.
    job.run = [this](printing::PageEngine& engine, bool toPrinter) { return printReport(engine, toPrinter); };
    job.statusTitle = QStringLiteral("Report Status");
    job.pdfPath = setup.pdfPath();
    job.pdfTitle = QStringLiteral("Summary By ") + headers().first();
    printing::RunReport(job, setup.destination(), this);
}
