#pragma once

#include <QDialog>

class QRadioButton;

namespace printing {

// "Print" (or "Print Record"): which kind of print the record window's command starts.
class TPrtDlg : public QDialog
{
    Q_OBJECT
public:
    enum ReportType
    {
        StandardReport = 0,
        Labels = 1
    };

    // Without labelsAvailable the label choice is offered disabled.
    TPrtDlg(bool singleRecord, bool labelsAvailable, QWidget* parent = nullptr);

    ReportType reportType() const;

    QRadioButton* StandardButton;
    QRadioButton* LabelsButton;
};

} // namespace printing
