/*
 * Keeps one printer for reports and prints pages on it. SelectedPrinter holds a function-local
 * static QPrinter, made on first use, that the setup dialog edits and later prints use.
 * PrinterPages passes the sink calls begin, page and finish on to a PainterPages built in begin.
 * PrintPageFile replays a stored page file through a PrinterPages.
 */
#include "ReportPrinter.h"

#include "controls/MessageBoxes.h"
#include "PageEngine.h"
#include "PageFile.h"
#include "PagePainter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace printing {

QPrinter& SelectedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool PrinterAvailable()
{
    // A printer pointed at an output file counts as available even when no printer is installed.
    return !QPrinterInfo::availablePrinterNames().isEmpty() || !SelectedPrinter().outputFileName().isEmpty();
}

void SelectPrinter(QWidget* parent)
{
    if (!PrinterAvailable()) {
        messages::warning(parent, QString::fromLatin1(NoPrinterMessage));
        return;
    }
    QPrintDialog dialog(&SelectedPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Report Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.exec();
}

PrinterPages::PrinterPages() = default;
PrinterPages::~PrinterPages() = default;

void PrinterPages::begin(const QSizeF& pageSize, bool landscape)
{
    QPrinter& printer = SelectedPrinter();
    printer.setFullPage(true);
    SetDevicePage(printer, pageSize, landscape);
    // A new PainterPages is made on each begin. finish resets it, so calling finish without begin
    // does nothing.
    m_pages = std::make_unique<PainterPages>(printer);
    m_pages->begin(pageSize, landscape);
}

void PrinterPages::page(const PageRecord& page)
{
    m_pages->page(page);
}

void PrinterPages::finish(bool aborted)
{
    if (m_pages)
        m_pages->finish(aborted);
    m_pages.reset();
}

bool PrintPageFile(PageFileReader& pages, QWidget* parent)
{
    if (!PrinterAvailable()) {
        messages::warning(parent, QString::fromLatin1(NoPrinterMessage));
        return false;
    }
    if (pages.pageCount() == 0)
        return true;
    try {
        const PageRecord first = pages.page(1);
        PrinterPages sink;
        // Page numbers of the file start at 1. The first page's shape sets the orientation, so a
        // page wider than tall prints landscape.
        sink.begin(first.size, first.size.width() > first.size.height());
        sink.page(first);
        for (int number = 2; number <= pages.pageCount(); ++number)
            sink.page(pages.page(number));
        sink.finish(false);
    } catch (const ReportError& error) {
        messages::error(parent, QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

} // namespace printing
