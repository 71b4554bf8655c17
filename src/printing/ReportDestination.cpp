/*
 * Sends a report job to the printer, to a preview window or to a PDF file, and offers a dialog to
 * choose among them. RunReport builds a page sink for the destination and hands it, with the job's
 * run, to a modal status window. It then releases the sink before a preview reads the written page
 * file back. The setup dialog starts on the printer, or on the preview when no printer exists. It
 * asks for the PDF file name only when OK is pressed.
 */
#include "ReportDestination.h"

#include "controls/MessageBoxes.h"
#include "PageEngine.h"
#include "PageFile.h"
#include "PagePainter.h"
#include "ReportPrinter.h"
#include "TReportForm.h"
#include "TRptPreviewForm.h"

#include <memory>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace printing {

bool RunReport(const ReportJob& job, Destination destination, QWidget* parent)
{
    QTemporaryDir pageFolder; // the page file's own folder, gone with it
    const QString pageFile = pageFolder.filePath(PageFileName);
    // The same flag goes both to the job's run and to the status window, so both know whether
    // pages reach a printer.
    const bool toPrinter = destination == Destination::Printer;
    std::unique_ptr<PageSink> sink;
    try {
        switch (destination) {
        case Destination::Printer:
            sink = std::make_unique<PrinterPages>();
            break;
        case Destination::Preview:
            // Only the preview writes the page file, so only it fails when the temporary folder
            // could not be made.
            if (!pageFolder.isValid())
                throw ReportError("No temporary folder for the preview's pages.");
            sink = std::make_unique<PageFileWriter>(pageFile);
            break;
        case Destination::Pdf:
            sink = std::make_unique<PdfPages>(job.pdfPath, job.pdfTitle);
            break;
        }
    } catch (const ReportError& error) {
        // A sink that cannot be built is reported here, and no status window is shown.
        messages::error(parent, QString::fromUtf8(error.what()));
        return false;
    }
    TReportForm status([&job, toPrinter](PageEngine& engine) { return job.run(engine, toPrinter); }, *sink,
                       toPrinter, parent);
    status.setWindowTitle(job.statusTitle);
    status.exec();
    sink.reset(); // the page file is complete and closed
    if (status.aborted())
        return false;
    // The preview reads the page file inside this function, while pageFolder still exists; once
    // the function returns, the folder and file are gone.
    if (destination == Destination::Preview) {
        try {
            // Failures opening or reading the page file arrive as ReportError and are shown like
            // the sink errors above.
            TRptPreviewForm preview(pageFile, job.centimetres, parent);
            preview.exec();
        } catch (const ReportError& error) {
            messages::error(parent, QString::fromUtf8(error.what()));
            return false;
        }
    }
    return true;
}

QString ChoosePdfFile(QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save Report As PDF"), QString(),
                                                      QStringLiteral("PDF files (*.pdf)"));
    // An empty path means the dialog was cancelled and is returned as is. "report.PDF" is kept
    // unchanged, while "report" becomes "report.pdf".
    if (path.isEmpty() || path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".pdf");
}

TReportSetupDlg::TReportSetupDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportSetupDlg"));
    setWindowTitle(QStringLiteral("Report Setup"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Report Destination"), this);
    auto* choices = new QVBoxLayout(group);
    PrinterButton = new QRadioButton(QStringLiteral("Printer"), group);
    PrinterButton->setObjectName(QStringLiteral("PrinterButton"));
    PreviewButton = new QRadioButton(QStringLiteral("Preview"), group);
    PreviewButton->setObjectName(QStringLiteral("PreviewButton"));
    PdfButton = new QRadioButton(QStringLiteral("PDF File"), group);
    PdfButton->setObjectName(QStringLiteral("PdfButton"));
    // The order of this list is the top-to-bottom order of the choices in the group.
    for (QRadioButton* button : {PrinterButton, PreviewButton, PdfButton})
        choices->addWidget(button);
    // Without a printer the preview is the choice that works.
    (PrinterAvailable() ? PrinterButton : PreviewButton)->setChecked(true);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TReportSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

Destination TReportSetupDlg::destination() const
{
    if (PrinterButton->isChecked())
        return Destination::Printer;
    // Preview is the fallback whenever neither Printer nor PDF is checked.
    return PdfButton->isChecked() ? Destination::Pdf : Destination::Preview;
}

void TReportSetupDlg::accept()
{
    // Cancelling the file dialog returns without accepting, so the setup dialog stays open with
    // m_pdfPath empty.
    if (destination() == Destination::Pdf) {
        m_pdfPath = ChoosePdfFile(this);
        if (m_pdfPath.isEmpty())
            return;
    }
    QDialog::accept();
}

} // namespace printing
