/*
 * Offers a modal choice between a standard report and labels, then reports which one was picked.
 * The constructor puts both radio buttons under one group box, so checking one unchecks the other.
 * It starts on the standard report and wires OK and Cancel to accept and reject. The caller reads
 * reportType after exec returns.
 */
#include "TPrtDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

TPrtDlg::TPrtDlg(bool singleRecord, bool labelsAvailable, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrtDlg"));
    setWindowTitle(singleRecord ? QStringLiteral("Print Record") : QStringLiteral("Print"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Report Type"), this);
    auto* choices = new QVBoxLayout(group);
    StandardButton = new QRadioButton(QStringLiteral("Standard Report"), group);
    StandardButton->setObjectName(QStringLiteral("StandardReport"));
    LabelsButton = new QRadioButton(QStringLiteral("Labels"), group);
    LabelsButton->setObjectName(QStringLiteral("Labels"));
    // When labels are unavailable the button stays visible, but the user cannot pick it.
    LabelsButton->setEnabled(labelsAvailable);
    choices->addWidget(StandardButton);
    choices->addWidget(LabelsButton);
    // Starting on the standard report makes it the choice whenever Labels is disabled or left
    // alone.
    StandardButton->setChecked(true);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TPrtDlg::ReportType TPrtDlg::reportType() const
{
    // Only the labels button is tested, so any other state, including neither checked, counts as
    // the standard report.
    return LabelsButton->isChecked() ? Labels : StandardReport;
}

} // namespace printing
