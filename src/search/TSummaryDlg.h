#pragma once

#include "SummaryGroups.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace printing {
class PageEngine;
}

// "Summary": the records of the filter scope grouped by one field, with each group's count, sum of a
// numeric field and share of the total; sorted by name or value, printed, or drawn as a graph.
class TSummaryDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 115;
    static constexpr char EmptyListMessage[] =
        "List Empty!\nYou have to select the field from Summary By list first.";
    static constexpr int columnWidths[] = {250, 58, 83, 38};

    // The record table is read through a table object of the dialog's own, in folder under fileName.
    TSummaryDlg(const QString& folder, const QString& fileName, const QStringList& captions,
                store::FilterScope scope, search::SummarySettings& settings, QWidget* parent = nullptr);
    ~TSummaryDlg() override;

    const search::SummaryGroups& groups() const { return m_groups; }
    // The four column titles of the grid.
    QStringList headers() const;
    // Runs the summary report into a destination's engine (what Print does after "Report Setup").
    bool printReport(printing::PageEngine& engine, bool toPrinter) const;

    QComboBox* SummaryByBox;
    QLabel* NumericFieldLabel;
    QComboBox* NumericFieldBox;
    QTableWidget* Grid;
    QLabel* TotalCountLabel;
    QLabel* TotalSumLabel;
    QButtonGroup* SortByGroup;
    QPushButton* GraphButton;
    QPushButton* PrintButton;
    QPushButton* CloseButton;
    QPushButton* HelpButton;

    void showGraph();
    void print();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void collect();
    void sortAndShow();
    void showGroups();
    void fitColumns();
    void numericFieldChosen(int index);
    int chosenColumn() const;

    QString m_folder;
    QString m_fileName;
    QStringList m_captions;
    store::FilterScope m_scope;
    search::SummarySettings& m_settings;
    search::SummaryGroups m_groups;
};
