#pragma once

#include "PagePainter.h"

#include <memory>
#include <QString>

class QPrinter;
class QWidget;

namespace printing {

class PageFileReader;

// The printer reports print on: one for the whole run of the program, chosen with the printer-setup
// dialog, the system's default printer until then.
QPrinter& SelectedPrinter();

// Whether there is a printer to print on: one installed on the system, or a printer the user pointed at
// a file.
bool PrinterAvailable();
inline constexpr char NoPrinterMessage[] =
    "No printers installed on your system! Cannot perform this function.";

// The printer-setup dialog on the selected printer; without a printer, the warning instead.
void SelectPrinter(QWidget* parent);

// The selected printer as a report's destination: the run's paper and orientation, drawn from the
// paper's corner.
class PrinterPages : public PageSink
{
public:
    PrinterPages();
    ~PrinterPages() override;
    void begin(const QSizeF& pageSize, bool landscape) override;
    void page(const PageRecord& page) override;
    void finish(bool aborted) override;

private:
    std::unique_ptr<PainterPages> m_pages;
};

// Prints every page of a page file on the selected printer; false (the user told why) when there is no
// printer or printing failed.
bool PrintPageFile(PageFileReader& pages, QWidget* parent);

} // namespace printing
