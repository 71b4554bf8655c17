#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QChart;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPagedPaintDevice;
class QPushButton;

namespace search {
struct SummarySettings;
}

// "Summary Graph": the summary's sums as bars, a pie or lines. Bars and lines show a page of points at a
// time; the pie gathers the groups of 2 % or less into one "OTHER" slice.
class TPieGraphDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr double otherShare = 2.0; // percent
    static constexpr char OtherLabel[] = "OTHER";

    enum ChartType
    {
        Bars = 0,
        Pie = 1,
        Lines = 2
    };

    TPieGraphDlg(const QStringList& keys, const QStringList& sumTexts, const QString& title,
                 search::SummarySettings& settings, QWidget* parent = nullptr);
    ~TPieGraphDlg() override;

    // A pie slice: its label and value; "OTHER" last when there is one.
    struct Slice
    {
        QString label;
        double value = 0;
    };
    QList<Slice> pieSlices() const;
    int page() const { return m_page; }
    int pageCount() const;
    void showPage(int page);
    // The keys of the points shown (bars and lines).
    QStringList shownKeys() const;
    // Where the chart goes on a printed page: a tenth of the page in from the left, top and right, as
    // high as the window's shape makes it.
    static QRectF printRect(const QRectF& page, const QSize& window);
    // Prints the chart alone on one page of the device.
    void printOn(QPagedPaintDevice& device);

    QChartView* ChartView;
    QButtonGroup* ChartGroup;
    QCheckBox* ThreeDBox;
    QGroupBox* AxisLabelsBox;
    QButtonGroup* AxisLabelsGroup;
    QLabel* ItemsLabel;
    QLineEdit* ItemsEdit;
    QPushButton* UpdateButton;
    QPushButton* PreviousButton;
    QPushButton* NextButton;
    QPushButton* PrintButton;
    QPushButton* CloseButton;

    void updateItemsPerPage();
    void print();

private:
    void rebuild();
    void buildBars(QChart* chart);
    void buildLines(QChart* chart);
    void buildPie(QChart* chart);
    void refreshPaging();

    QStringList m_keys;
    QList<double> m_values;
    double m_total = 0;
    search::SummarySettings& m_settings;
    int m_page = 0;
};
