#pragma once

#include "ReportRun.h"

#include <map>

namespace printing {

// Fields in columns: one row per record, one column per field that is not in-line (in-line fields join
// the text of their column), with an optional caption row on every page, a grid, wrapped memos, pictures
// scaled into their cells, and a totals row at the end. A record whose memo does not fit goes on in its
// column on the next page.
class ColumnsReport : public ReportRun
{
public:
    static constexpr double CellMargin = 0.04;
    static constexpr double CaptionLineWidth = 0.02;

    ColumnsReport(const RunSettings& settings, const ReportFields& fields, ReportRecords& records);

    void BeforePrint(PageEngine& engine) override;
    bool PrintPage(PageEngine& engine) override;

private:
    void prepareColumns(const PageEngine& engine);
    void printCaptionRow(PageEngine& engine);
    void setDataTabs(PageEngine& engine);
    void printTextCells(PageEngine& engine);
    double printMemoCells(PageEngine& engine, double rowTop, bool continuing);
    double printPictureCells(PageEngine& engine, double rowTop, double rowBottom);
    double printPicture(PageEngine& engine, const Entry& entry, double y);
    // False when the picture of some column does not fit the rest of this page.
    bool picturesFit(PageEngine& engine, bool pageTop);
    void printTotalsRow(PageEngine& engine);
    void ruleAcross(PageEngine& engine);
    // The grid's vertical lines, at both edges of every column.
    void columnEdges(PageEngine& engine, double top, double bottom);
    const Picture& pictureOf(std::size_t entry);
    bool memoPending() const;
    double cellMargin() const { return m_settings.printGrid ? CellMargin : 0; }
    const TabStop& tabOf(const PageEngine& engine, const Entry& entry) const;

    // Entries from here on are left out of this run: their columns cross the right margin.
    std::size_t m_kept = 0;
    bool m_hasMemo = false;
    bool m_hasPicture = false;
    bool m_picturesPrinted = false;
    std::map<std::size_t, Picture> m_pictures; // of the record m_picturesRecord, by entry
    std::uint32_t m_picturesRecord = 0;
};

} // namespace printing
