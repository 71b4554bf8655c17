#pragma once

#include "LabelSettings.h"
#include "PageEngine.h"

#include <cstdint>
#include <functional>

namespace printing {

class ReportFields;
class ReportRecords;
struct ReportField;

// One label run: the records onto sheets of labels, page by page. Every label position of a sheet is
// visited row by row; a label gets the header/footer lines, the body of one or more records line by line,
// and the logo. The first sheet may start at a later label, every label may be printed several times,
// and a run of one record prints only it (with the records that follow it when several share a label).
// The outlines of the labels go to the preview only.
class LabelRun : public ReportEvents
{
public:
    static constexpr char StatusFormat[] = "Printing page %p";

    LabelRun(const LabelRunSettings& settings, const ReportFields& fields, ReportRecords& records);

    // Sets up the engine's page and runs the labels into its sink. True when it ran to its end. Throws
    // ReportError when the sheet holds no label, the logo is no picture, or the run fails.
    bool Run(PageEngine& engine);

    // The record list's hook before the first page: it lifts the letter-tab restriction so that every
    // record of the sort order and filter scope is reached. Not called for a single record.
    std::function<void()> reportStart;

    void BeforePrint(PageEngine& engine) override;
    bool PrintPage(PageEngine& engine) override;
    void AfterPrint(PageEngine& engine) override;

private:
    void printLabel(PageEngine& engine, const QRectF& label, int position);
    // Whether the next position gets a label.
    bool labelDone();
    void printHeaderFooter(PageEngine& engine, const QRectF& label);
    // One record's lines from y (inside the label) down; y moves past them.
    void printBody(PageEngine& engine, const QRectF& label, double& y);
    void printPicture(PageEngine& engine, const QRectF& label, const ReportField& field, double& y);
    void printLogo(PageEngine& engine, const QRectF& label);
    // A line of text at x, y inside the label, cut to the label's width; false when y lies at or below the
    // label's bottom and nothing printed.
    bool printLine(PageEngine& engine, const QRectF& label, double x, double y, const QString& text);

    LabelRunSettings m_settings;
    const ReportFields& m_fields;
    ReportRecords& m_records;
    Picture m_logo;
    int m_copies = 0;                 // printed copies of the current label
    bool m_labelPrinted = false;      // the position just visited got a label
    std::uint32_t m_labelFirst = 0;   // the first record of the current label, where a copy starts again
    std::uint32_t m_singleRecord = 0; // where a run of one record started, and goes back to
};

// A picture's natural size: its pixels at the screen's pixels per inch (96 without a screen).
QSizeF NaturalSizeInches(const QImage& image);

} // namespace printing
