#pragma once

#include <functional>
#include <QDialog>
#include <QString>

class QRadioButton;

namespace printing {

class PageEngine;

// Where a report run goes.
enum class Destination
{
    Printer,
    Preview,
    Pdf
};

// A report run into a destination, with the status window meanwhile and, for the preview, the preview
// window afterwards; the preview's page file lives in a temporary folder of its own for as long. False when
// the run did not complete (the user was told why when it failed). run gets the engine and whether it
// prints on a printer.
struct ReportJob
{
    std::function<bool(PageEngine& engine, bool toPrinter)> run;
    QString statusTitle = QStringLiteral("Report Status Screen");
    QString pdfPath;
    QString pdfTitle;
    bool centimetres = false; // the preview's rulers
};
bool RunReport(const ReportJob& job, Destination destination, QWidget* parent);

// "Report Setup": the destination of a report that has no dialog of its own (the summary).
class TReportSetupDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TReportSetupDlg(QWidget* parent = nullptr);

    Destination destination() const;
    // For a PDF: the file chosen, asked for when OK is pressed.
    const QString& pdfPath() const { return m_pdfPath; }

    QRadioButton* PrinterButton;
    QRadioButton* PreviewButton;
    QRadioButton* PdfButton;

public slots:
    void accept() override;

private:
    QString m_pdfPath;
};

// Asks for the name of a PDF file to save a report in; empty when cancelled. ".pdf" is added when missing.
QString ChoosePdfFile(QWidget* parent);

} // namespace printing
