#pragma once

#include "PageRecord.h"

#include <memory>
#include <QFile>
#include <QString>
#include <vector>

namespace printing {

// The page file of a report run ("temp$$$.rpt"): the pages one after the other, then a table of where
// each starts, so that a reader fetches any page without reading the others. Written and read only here.
//
//   "TESSRPT2"  then per page: quint32 length, the page's bytes
//   the page table: quint64 offset per page; quint32 page count; quint64 offset of the table; "TESSEND1"
class PageFileWriter : public PageSink
{
public:
    // Throws ReportError when the file cannot be created.
    explicit PageFileWriter(const QString& path);
    ~PageFileWriter() override;

    void begin(const QSizeF& pageSize, bool landscape) override;
    void page(const PageRecord& page) override;
    // Writes the page table; an aborted run's file is left without one (no reader opens it).
    void finish(bool aborted) override;

private:
    void write(const QByteArray& bytes);

    QFile m_file;
    std::vector<quint64> m_offsets;
};

class PageFileReader
{
public:
    // Throws ReportError when the file is missing or is no complete page file.
    explicit PageFileReader(const QString& path);

    int pageCount() const { return static_cast<int>(m_offsets.size()); }
    // Page number (1-based) as it was printed; throws ReportError when it cannot be read.
    PageRecord page(int number);

private:
    QFile m_file;
    std::vector<quint64> m_offsets;
};

// The page file's name; it goes into a temporary folder of its own, never into the working folder.
inline const QString PageFileName = QStringLiteral("temp$$$.rpt");

} // namespace printing
