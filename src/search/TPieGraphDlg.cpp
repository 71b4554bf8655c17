/*
 * A dialog that charts summary sums as bars, a pie or lines. The constructor parses each sum text
 * with the current locale into m_values, with the same index as its key, and keeps their total. It
 * then builds the tool row and chart view and connects every control. Every change goes through
 * rebuild, which empties the chart, builds the chosen kind and then shows or hides the controls
 * and paging buttons that kind needs. Bars and lines show one page of keys, sized by
 * GraphItemsPerPage in the shared SummarySettings, while the pie covers every key. print renders
 * the chart view onto the selected printer.
 */
#include "TPieGraphDlg.h"

#include "controls/BusyCursor.h"
#include "controls/MessageBoxes.h"
#include "printing/ReportPrinter.h"
#include "SummaryGroups.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// Each button's id is its position in choices, and the first is checked, so checkedId is always a
// valid index. For the chart group that index matches the ChartType values. choices must not be
// empty.
QButtonGroup* radioGroup(QGroupBox* box, const QStringList& choices)
{
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QRadioButton(choices.at(i), box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return group;
}

// A colour's shading for the 3D look: lit on one side, in shadow on the other.
QBrush shaded(const QColor& colour, bool threeD, bool radial)
{
    // Without 3D the brush is the plain colour.
    if (!threeD)
        return colour;
    if (radial) {
        QRadialGradient gradient(0.35, 0.35, 0.8);
        // Bounding-box coordinates run from 0 to 1 across each slice or bar. The radial light sits
        // up and to the left of centre and the edges go darker.
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0, colour.lighter(150));
        gradient.setColorAt(1, colour.darker(140));
        return gradient;
    }
    // Bars shade from a lighter left edge to a darker right edge.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(140));
    gradient.setColorAt(1, colour.darker(150));
    return gradient;
}

} // namespace

TPieGraphDlg::TPieGraphDlg(const QStringList& keys, const QStringList& sumTexts, const QString& title,
                           search::SummarySettings& settings, QWidget* parent)
    : QDialog(parent), m_keys(keys), m_settings(settings)
{
    setObjectName(QStringLiteral("PieGraphDlg"));
    setWindowTitle(QStringLiteral("Summary Graph"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // With a "." decimal locale, "12.5" gives 12.5. A text that does not parse, such as "abc",
    // counts as 0 in both its value and the total. sumTexts must hold at least one entry per key,
    // since values are read by the key's index.
    for (const QString& text : sumTexts) {
        bool ok = false;
        const double value = QLocale().toDouble(text, &ok);
        m_values.append(ok ? value : 0);
        m_total += ok ? value : 0;
    }

    auto* layout = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    auto* chartBox = new QGroupBox(QStringLiteral("Chart"), this);
    ChartGroup =
        radioGroup(chartBox, {QStringLiteral("Bars"), QStringLiteral("Pie"), QStringLiteral("Lines")});
    ChartGroup->setObjectName(QStringLiteral("ChartGroup"));
    tools->addWidget(chartBox);
    ThreeDBox = new QCheckBox(QStringLiteral("3D"), this);
    ThreeDBox->setObjectName(QStringLiteral("ThreeDBox"));
    ThreeDBox->setChecked(true);
    tools->addWidget(ThreeDBox);
    AxisLabelsBox = new QGroupBox(QStringLiteral("X Axis Labels"), this);
    AxisLabelsGroup = radioGroup(AxisLabelsBox, {QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                                                 QStringLiteral("No Labels")});
    AxisLabelsGroup->setObjectName(QStringLiteral("AxisLabelsGroup"));
    tools->addWidget(AxisLabelsBox);
    auto* paging = new QVBoxLayout;
    auto* items = new QHBoxLayout;
    ItemsLabel = new QLabel(QStringLiteral("Items Per Page:"), this);
    // The validator allows at most two digits, so 1 to 99 pages' worth, or empty.
    // updateItemsPerPage turns empty or 0 into 1.
    ItemsEdit = new QLineEdit(QString::number(m_settings.GraphItemsPerPage), this);
    ItemsEdit->setObjectName(QStringLiteral("ItemsEdit"));
    ItemsEdit->setMaxLength(2);
    ItemsEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), ItemsEdit));
    ItemsEdit->setMaximumWidth(40);
    UpdateButton = new QPushButton(QStringLiteral("Update"), this);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    UpdateButton->setToolTip(QStringLiteral("Update Graph"));
    items->addWidget(ItemsLabel);
    items->addWidget(ItemsEdit);
    items->addWidget(UpdateButton);
    paging->addLayout(items);
    auto* pages = new QHBoxLayout;
    const auto button = [this](const QString& text, const QString& hint, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setToolTip(hint);
        b->setObjectName(QString::fromLatin1(name));
        // These buttons never become the dialog's Enter button.
        b->setAutoDefault(false);
        return b;
    };
    PreviousButton = button(QStringLiteral("&Previous"), QStringLiteral("Previous Page"), "PreviousButton");
    NextButton = button(QStringLiteral("&Next"), QStringLiteral("Next Page"), "NextButton");
    pages->addWidget(PreviousButton);
    pages->addWidget(NextButton);
    paging->addLayout(pages);
    tools->addLayout(paging);
    tools->addStretch();
    PrintButton = button(QStringLiteral("P&rint"), QStringLiteral("Print Graph"), "PrintButton");
    CloseButton = button(QStringLiteral("&Close"), QStringLiteral("Close Graph Window"), "CloseButton");
    tools->addWidget(PrintButton);
    tools->addWidget(CloseButton);
    layout->addLayout(tools);

    ChartView = new QChartView(this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->chart()->setTitle(title);
    layout->addWidget(ChartView, 1);
    resize(760, 520);

    connect(ChartGroup, &QButtonGroup::idClicked, this, [this] {
        // A new chart type goes back to the first page. The 3D and label changes below keep the
        // current page.
        m_page = 0;
        rebuild();
    });
    connect(ThreeDBox, &QCheckBox::toggled, this, &TPieGraphDlg::rebuild);
    connect(AxisLabelsGroup, &QButtonGroup::idClicked, this, &TPieGraphDlg::rebuild);
    connect(UpdateButton, &QPushButton::clicked, this, &TPieGraphDlg::updateItemsPerPage);
    connect(PreviousButton, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(PrintButton, &QPushButton::clicked, this, &TPieGraphDlg::print);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // The first chart is built with Bars, 3D and horizontal labels, the defaults set above.
    rebuild();
}

TPieGraphDlg::~TPieGraphDlg() = default;

int TPieGraphDlg::pageCount() const
{
    // A ceiling division: 25 keys at 10 per page give 3 pages. No keys still count as one page. A
    // stored 0 per page is read as 1.
    const int perPage = std::max(1, m_settings.GraphItemsPerPage);
    return std::max(1, static_cast<int>((m_keys.size() + perPage - 1) / perPage));
}

QStringList TPieGraphDlg::shownKeys() const
{
    const int perPage = std::max(1, m_settings.GraphItemsPerPage);
    // The last page may be short: page 2 of 25 keys at 10 per page holds keys 20 to 24.
    return m_keys.mid(static_cast<qsizetype>(m_page) * perPage, perPage);
}

void TPieGraphDlg::showPage(int page)
{
    // Out-of-range pages are ignored, so Previous on the first page does nothing.
    if (page < 0 || page >= pageCount())
        return;
    m_page = page;
    rebuild();
}

void TPieGraphDlg::updateItemsPerPage()
{
    // Empty or 0 becomes 1. The edit then shows the value actually stored in the shared settings.
    m_settings.GraphItemsPerPage = std::max(1, ItemsEdit->text().toInt());
    ItemsEdit->setText(QString::number(m_settings.GraphItemsPerPage));
    m_page = 0;
    rebuild();
}

// Covers every key, not only the shown page.
QList<TPieGraphDlg::Slice> TPieGraphDlg::pieSlices() const
{
    QList<Slice> slices;
    double other = 0;
    for (int i = 0; i < m_keys.size(); ++i) {
        const double value = m_values.at(i);
        // A value's share is its percentage of m_total. With a total of 200, a value of 4 is 2 %
        // and joins OTHER, while 5 is 2.5 % and gets its own slice. With a positive total,
        // negative values also fall into OTHER. With a zero total nothing is grouped and only
        // positive values get slices.
        if (m_total != 0 && value * 100 / m_total <= otherShare)
            other += value;
        else if (value > 0) // a slice of nothing (or less) cannot be drawn
            slices.append({m_keys.at(i), value});
    }
    // OTHER is added only when its sum is positive.
    if (other > 0)
        slices.append({QString::fromLatin1(OtherLabel), other});
    return slices;
}

void TPieGraphDlg::rebuild()
{
    QChart* chart = ChartView->chart();
    // The old series and axes are removed first, or every rebuild would add to them.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes())
        chart->removeAxis(axis);
    // 3D adds a drop shadow as well as the shaded brushes.
    chart->setDropShadowEnabled(ThreeDBox->isChecked());
    const int type = ChartGroup->checkedId();
    if (type == Pie)
        buildPie(chart);
    else if (type == Lines)
        buildLines(chart);
    else
        buildBars(chart);
    const bool pie = type == Pie;
    // The pie has no axis and no paging, so its label and items-per-page controls are hidden.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{AxisLabelsBox, ItemsLabel, ItemsEdit, UpdateButton})
        widget->setVisible(!pie);
    refreshPaging();
}

void TPieGraphDlg::refreshPaging()
{
    // The paging buttons appear only for bars and lines with more than one page. Each is enabled
    // only if it can move.
    const bool paged = ChartGroup->checkedId() != Pie && pageCount() > 1;
    PreviousButton->setVisible(paged);
    NextButton->setVisible(paged);
    PreviousButton->setEnabled(m_page > 0);
    NextButton->setEnabled(m_page < pageCount() - 1);
}

void TPieGraphDlg::buildBars(QChart* chart)
{
    // One set per point, stacked on its own category: each bar gets its own colour and legend entry.
    const QStringList keys = shownKeys();
    // first is the index in m_keys of the page's first key, used to read its value from m_values.
    const int first = m_page * std::max(1, m_settings.GraphItemsPerPage);
    auto* series = new QStackedBarSeries;
    for (int i = 0; i < keys.size(); ++i) {
        auto* set = new QBarSet(keys.at(i));
        // With three keys, set 0 holds {v0, 0, 0}, set 1 holds {0, v1, 0}, and so on. Stacking the
        // zeros adds nothing to the other bars.
        for (int j = 0; j < keys.size(); ++j)
            *set << (i == j ? m_values.at(first + i) : 0.0);
        series->append(set);
    }
    chart->addSeries(series);
    // The colours are read after addSeries, once the chart's theme has given each set its colour.
    for (QBarSet* set : series->barSets())
        set->setBrush(shaded(set->color(), ThreeDBox->isChecked(), false));
    auto* categories = new QBarCategoryAxis;
    categories->append(keys);
    const int labels = AxisLabelsGroup->checkedId();
    // Label choice 1 turns the labels vertical and 2 hides them.
    categories->setLabelsAngle(labels == 1 ? -90 : 0);
    categories->setLabelsVisible(labels != 2);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
}

void TPieGraphDlg::buildLines(QChart* chart)
{
    const QStringList keys = shownKeys();
    const int first = m_page * std::max(1, m_settings.GraphItemsPerPage);
    auto* series = new QLineSeries;
    series->setName(chart->title());
    // Each point's x is its position on the page, which lines it up with the category labels.
    for (int i = 0; i < keys.size(); ++i)
        series->append(i, m_values.at(first + i));
    series->setPointsVisible(true);
    chart->addSeries(series);
    auto* categories = new QBarCategoryAxis;
    categories->append(keys);
    const int labels = AxisLabelsGroup->checkedId();
    categories->setLabelsAngle(labels == 1 ? -90 : 0);
    categories->setLabelsVisible(labels != 2);
    chart->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);
    auto* values = new QValueAxis;
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(values);
    // A single series needs no legend.
    chart->legend()->setVisible(false);
}

void TPieGraphDlg::buildPie(QChart* chart)
{
    auto* series = new QPieSeries;
    const QList<Slice> slices = pieSlices();
    // Shares are taken from the total of the slices drawn, not m_total. Slices of 50 and 150 show
    // 25.0 % and 75.0 %. With no slices the loop below does not run, so there is no division by
    // the zero total.
    double total = 0;
    for (const Slice& slice : slices)
        total += slice.value;
    for (const Slice& slice : slices) {
        // Each slice's own label shows its value with two decimals.
        QPieSlice* piece = series->append(QLocale().toString(slice.value, 'f', 2), slice.value);
        piece->setLabelVisible(true);
    }
    chart->addSeries(series);
    // The legend names each slice with its share; the marks on the pie show the values.
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    for (int i = 0; i < markers.size() && i < slices.size(); ++i)
        markers[i]->setLabel(QStringLiteral("%1 %2%").arg(
            slices.at(i).label, QLocale().toString(slices.at(i).value * 100 / total, 'f', 1)));
    for (QPieSlice* piece : series->slices())
        piece->setBrush(shaded(piece->color(), ThreeDBox->isChecked(), true));
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignLeft);
}

// For a 1000 x 800 page and a 760 x 520 window: left 100, top 80, width 800 and height 800 * 520 /
// 760, about 547.4. A zero-width window gives a height of 0.
QRectF TPieGraphDlg::printRect(const QRectF& page, const QSize& window)
{
    const double left = page.left() + page.width() / 10;
    const double top = page.top() + page.height() / 10;
    const double width = page.width() - 2 * page.width() / 10;
    const double height = window.width() > 0 ? width * window.height() / window.width() : 0;
    return QRectF(left, top, width, height);
}

void TPieGraphDlg::printOn(QPagedPaintDevice& device)
{
    QPainter painter;
    // A painter that cannot open the device becomes an exception, which print turns into a
    // message.
    if (!painter.begin(&device))
        throw std::runtime_error("The printer cannot be used.");
    const QRectF page(0, 0, device.width(), device.height());
    // The target rectangle keeps the dialog's shape rather than the chart view's.
    ChartView->render(&painter, printRect(page, size()));
    painter.end();
}

void TPieGraphDlg::print()
{
    if (!printing::PrinterAvailable()) {
        messages::warning(this, QString::fromLatin1(printing::NoPrinterMessage));
        return;
    }
    // The busy cursor lasts until print returns.
    BusyCursor busy;
    QPrinter& printer = printing::SelectedPrinter();
    try {
        // Full-page mode makes the device's coordinates cover the whole sheet, which printRect's
        // margins assume.
        printer.setFullPage(true);
        printOn(printer);
    } catch (const std::exception& error) {
        // The printer job is abandoned before the error is shown.
        printer.abort();
        messages::error(this, QString::fromUtf8(error.what()));
    }
}
