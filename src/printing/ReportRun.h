#pragma once

#include "PageEngine.h"
#include "ReportFields.h"
#include "RunSettings.h"

#include <functional>
#include <memory>
#include <vector>

namespace printing {

class ReportRecords;

// One report run: the definition's fields over the records, page by page, in the layout the definition
// chooses (fields in rows, or in columns). The layouts share the page header and footer, the fonts, the
// entries and their totals.
class ReportRun : public ReportEvents
{
public:
    static constexpr char StatusFormat[] = "Printing Page %p\n%0\n%1";
    static constexpr char PageStatus[] = "Printing Report Page";
    static constexpr char TotalsCaption[] = "Totals:";

    static std::unique_ptr<ReportRun> create(const RunSettings& settings, const ReportFields& fields,
                                             ReportRecords& records);
    ~ReportRun() override;

    // Set up the engine's page and run the report into its sink. True when it ran to its end. Throws
    // ReportError when the page leaves no room for the report, or the run fails.
    bool Run(PageEngine& engine);

    // The record list's hooks: before the first page it lifts the letter-tab restriction so that every
    // record of the sort order and filter scope is reached; after the last it restores it. Not called for
    // a single record.
    std::function<void()> reportStart;
    std::function<void()> reportEnd;

    void BeforePrint(PageEngine& engine) override;
    void PrintHeader(PageEngine& engine) override;
    void PrintFooter(PageEngine& engine) override;
    void AfterPrint(PageEngine& engine) override;

protected:
    struct Entry
    {
        const ReportField* field = nullptr;
        bool inLine = false;
        double width = 0; // inches (columns layout)
        int column = 0;   // the tab stop it prints in (columns layout)
        double total = 0;
        qsizetype memoPosition = 0; // where its memo goes on; 0 at its start
        bool isNumeric() const { return field->kind == FieldKind::Numeric; }
        bool isMemo() const { return field->kind == FieldKind::Memo; }
        bool isPicture() const { return field->kind == FieldKind::Picture; }
    };

    ReportRun(const RunSettings& settings, const ReportFields& fields, ReportRecords& records);

    void useReportFont(PageEngine& engine) const;
    // The report font's style and colour again, after a caption or totals style.
    void restoreReportStyle(PageEngine& engine) const;
    // A host's value followed by those of the in-line entries right after it, two blanks apart.
    QString hostText(int host) const;
    bool noRecordLeft() const;
    void moveToNextRecord();
    dbase::Table& table() const;
    // No line of the report fits between the page's heading and its bottom.
    [[noreturn]] void noRoom() const;

    RunSettings m_settings;
    const ReportFields& m_fields;
    ReportRecords& m_records;
    std::vector<Entry> m_entries;
    bool m_totalsPending = false;
    bool m_totalsPhase = false;
    int m_totalsResume = 0;
};

} // namespace printing
