#pragma once

#include "MemoBuffer.h"
#include "ReportRun.h"

namespace printing {

// Fields in rows: one line per field, its caption at the left and its value in a value column; records
// follow each other a blank line apart, and a totals block ends the report. A field that does not fit
// the rest of the page goes on at the same place on the next one.
class RowsReport : public ReportRun
{
public:
    static constexpr double PictureWidth = 2.2;

    RowsReport(const RunSettings& settings, const ReportFields& fields, ReportRecords& records);

    void BeforePrint(PageEngine& engine) override;
    bool PrintPage(PageEngine& engine) override;

private:
    // False when the entry goes on on the next page.
    bool printEntry(PageEngine& engine, int i, bool pageTop);
    bool printWrapped(PageEngine& engine, const Entry& entry, const QString& text);
    bool printPicture(PageEngine& engine, const Entry& entry, bool pageTop);
    void printCaption(PageEngine& engine, const QString& caption);
    bool printTotals(PageEngine& engine);
    int lastHost() const;
    double valueLeft(const PageEngine& engine) const;

    double m_captionWidth = 0;
    int m_resume = 0;
    MemoBuffer m_memo;
};

} // namespace printing
