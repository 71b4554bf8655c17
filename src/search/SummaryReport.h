#pragma once

#include "printing/PageEngine.h"
#include "SummaryGroups.h"

namespace search {

// The printed summary: "Summary By" and the field's caption as title, then the groups in a boxed table of
// four columns (key, count, sum, percent) under a header row repeated on every page, and a totals row.
class SummaryReport : public printing::ReportEvents
{
public:
    static constexpr char TotalCaption[] = "Total :";

    // headers: the grid's four column titles.
    SummaryReport(const SummaryGroups& groups, const QString& byCaption, const QStringList& headers);

    // Letter paper, one-inch top and bottom margins; true when it ran to its end.
    bool Run(printing::PageEngine& engine);
    // "Generating page %p" for a preview or a file, "Printing page %p" for a printer.
    void setStatusFormat(const QString& format) { m_statusFormat = format; }

    void BeforePrint(printing::PageEngine& engine) override;
    bool PrintPage(printing::PageEngine& engine) override;

private:
    void setColumns(printing::PageEngine& engine) const;
    void printRow(printing::PageEngine& engine, const QStringList& cells) const;

    const SummaryGroups& m_groups;
    QString m_title;
    QStringList m_headers;
    QString m_statusFormat = QStringLiteral("Generating page %p");
    int m_next = 0;
};

} // namespace search
