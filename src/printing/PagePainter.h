#pragma once

#include "PageRecord.h"

#include <memory>
#include <QString>

class QPagedPaintDevice;
class QPainter;
class QSaveFile;
class QPdfWriter;

namespace printing {

// Draws a page record with a painter whose device has dotsPerInch dots per inch, scaled by zoom (the
// preview's factor; 1 on paper). Label outlines are drawn only when asked for: the preview shows them.
void DrawPage(QPainter& painter, const PageRecord& page, double dotsPerInch, double zoom = 1.0,
              bool outlines = false);

// The page size of the run on a paged device (a PDF writer or a printer): the paper as oriented, no
// margins of its own, so that the page's corner is the device's origin.
void SetDevicePage(QPagedPaintDevice& device, const QSizeF& orientedInches, bool landscape);

// Draws every page onto a paged device, one after the other.
class PainterPages : public PageSink
{
public:
    explicit PainterPages(QPagedPaintDevice& device);
    ~PainterPages() override;

    void begin(const QSizeF& pageSize, bool landscape) override;
    void page(const PageRecord& page) override;
    void finish(bool aborted) override;

private:
    QPagedPaintDevice& m_device;
    std::unique_ptr<QPainter> m_painter;
    bool m_firstPage = true;
};

// A PDF file. The file appears only when the run ends without being cancelled; a failed or cancelled
// run leaves an earlier file of that name as it was. Throws ReportError when the file cannot be created
// or written.
class PdfPages : public PageSink
{
public:
    explicit PdfPages(const QString& path, const QString& title = QString());
    ~PdfPages() override;

    void begin(const QSizeF& pageSize, bool landscape) override;
    void page(const PageRecord& page) override;
    void finish(bool aborted) override;

private:
    QString m_path;
    QString m_title;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PainterPages> m_pages;
};

} // namespace printing
