#pragma once

#include "MemoBuffer.h"
#include "PageRecord.h"
#include "ReportFont.h"

#include <functional>
#include <QMarginsF>
#include <QSizeF>
#include <QStringList>
#include <vector>

namespace printing {

class FontMeasure;
class PageEngine;

// What a report does at each moment of a run; the engine calls it.
class ReportEvents
{
public:
    virtual ~ReportEvents() = default;
    virtual void BeforePrint(PageEngine&) {}
    virtual void PrintHeader(PageEngine&) {}
    // Fills one page; true when more pages follow.
    virtual bool PrintPage(PageEngine& engine) = 0;
    virtual void PrintFooter(PageEngine&) {}
    // Runs after the last page, also when the run was cancelled or failed.
    virtual void AfterPrint(PageEngine&) {}
};

// A failure that ends a run (an unreadable picture, a page file that cannot be written).
class ReportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class Justify
{
    Left,
    Center,
    Right
};

// The box lines a tab stop draws around its cell.
enum BoxLine
{
    NoBoxLines = 0,
    BoxLeft = 1,
    BoxRight = 2,
    BoxTop = 4,
    BoxBottom = 8,
    BoxAll = 15
};

// A tab stop: a cell of the line from start, width wide, whose text keeps the inner margin from both edges.
struct TabStop
{
    double start = 0;
    Justify justify = Justify::Left;
    double width = 0;
    double margin = 0;
    int lines = NoBoxLines;
    double end() const { return start + width; }
};

// The page engine of reports: it lays text, lines and pictures out on pages in inches from the page's
// top-left corner, a line at a time, and hands every finished page to its sink.
//
// The cursor stands at the top of the current line. A line is as high as the tallest font printed on it
// (the current font's line spacing when nothing was). The section (top and bottom) is the part of the
// page the lines fill; every page starts with the margins as section.
class PageEngine
{
public:
    // Pen widths in whole pixels as reports give them are this wide; "negative" widths are hundredths.
    static constexpr double PixelWidth = 0.01;

    explicit PageEngine(PageSink& sink);

    // --- The page ---
    void setPage(const QSizeF& orientedSizeInches, bool landscape, const QMarginsF& marginsInches);
    double PageWidth() const { return m_pageSize.width(); }
    double PageHeight() const { return m_pageSize.height(); }
    const QMarginsF& margins() const { return m_margins; }
    double MarginLeft() const { return m_margins.left(); }
    double MarginRight() const { return m_margins.right(); }
    double MarginTop() const { return m_margins.top(); }
    double MarginBottom() const { return m_margins.bottom(); }
    int CurrentPage() const { return m_pageNumber; }

    // --- Sections, cursor and lines ---
    double SectionTop() const { return m_sectionTop; }
    double SectionBottom() const { return m_sectionBottom; }
    void setSectionTop(double y) { m_sectionTop = y; }
    void setSectionBottom(double y) { m_sectionBottom = y; }
    double XPos() const { return m_x; }
    double YPos() const { return m_y; }
    void setXPos(double x) { m_x = x; }
    void setYPos(double y);
    double LineHeight() const;
    // Whole lines of the current font still free above the section bottom.
    int LinesLeft() const;
    // The top-left corner of the section.
    void Home();
    void NewLine();

    // --- Text ---
    // Text at the cursor; every tab character moves to the next tab stop (drawing its box lines), and the
    // text after it goes into that cell, justified as the stop says. The cursor moves past what was
    // printed. After Tab(), text without a tab character goes into the current cell.
    void Print(const QString& text);
    void PrintCenter(const QString& text, double x);
    // On the section's first line (the header line) or its last (the footer line), between the margins.
    void PrintHeader(const QString& text, Justify justify);
    void PrintFooter(const QString& text, Justify justify);
    double TextWidth(const QString& text) const;
    // The longest start of the text whose width is at most width (all of it when it fits).
    QString FitText(const QString& text, double width) const;

    // --- Tab stops ---
    void ClearTabs();
    // The next Print tab or Tab() goes to the first stop again.
    void ResetTabs();
    // A stop at start, or right after the previous stop (its start plus width) when start is negative.
    void SetTab(double start, Justify justify, double width, double margin, int lines);
    // Moves to the next stop and draws the given box lines of its cell in the given width (inches).
    void Tab(int lines, double lineWidth);
    // Moves to the next stop, drawing its own box lines with the pen.
    void Tab();
    int TabCount() const { return static_cast<int>(m_tabs.size()); }
    const TabStop& TabAt(int i) const { return m_tabs.at(static_cast<std::size_t>(i)); }
    int CurrentTab() const { return m_tab; }

    // --- Fonts and pens ---
    const ReportFont& font() const { return m_font; }
    void setFont(const ReportFont& font);
    void setFontName(const QString& name);
    void setFontSize(double points);
    void setBold(bool on) { setStyleBit(1, on); }
    void setItalic(bool on) { setStyleBit(2, on); }
    void setUnderline(bool on) { setStyleBit(4, on); }
    void setStrikeOut(bool on) { setStyleBit(8, on); }
    void setFontColor(QRgb color);
    // width in inches
    void setPen(QRgb color, double width, Qt::PenStyle style = Qt::SolidLine);

    // --- Drawing ---
    void Line(double x1, double y1, double x2, double y2);
    void StretchDraw(const QRectF& rect, const Picture& picture);
    // The outline of a label (PageRecord::Outline::Shape), shown by the preview only.
    void Outline(const QRectF& rect, int shape);

    // --- Memo text ---
    // Lines the buffer still needs from its position when printed between x1 and x2.
    int MemoLines(const MemoBuffer& memo, double x1, double x2) const;
    // Prints up to maxLines lines (all when maxLines is 0) from the cursor's line down, between x1 and x2;
    // with boxTab >= 0 that tab stop's side lines run beside every line. The buffer keeps its position.
    void PrintMemo(MemoBuffer& memo, double x1, double x2, int maxLines, int boxTab = -1);

    // --- Status ---
    // "%p" is the page number, "%0" and "%1" the two status lines.
    void setStatusFormat(const QString& format) { m_statusFormat = format; }
    void setStatusLine(int i, const QString& text);
    QString StatusText() const;
    void UpdateStatus();
    std::function<void(const QString&)> onStatus;
    // Runs between pages (and whenever a report asks, through Idle()): where a window lets events run.
    std::function<void()> onIdle;
    void Idle();

    // --- Running ---
    void Abort() { m_aborted = true; }
    bool Aborted() const { return m_aborted; }
    // Runs the report page by page into the sink. True when it ran to its end, false when aborted.
    // Exceptions of the report pass through after AfterPrint ran and the sink finished as aborted.
    bool Execute(ReportEvents& report);

private:
    void setStyleBit(quint8 bit, bool on);
    // The current font's measures, found once per font change.
    const FontMeasure& measure() const;
    void startPage();
    void finishPage();
    void printAt(double x, const QString& text, double width);
    void printInCell(const TabStop& tab, const QString& text);
    void drawBoxLines(const TabStop& tab, int lines, double width);
    void noteFontOnLine();

    PageSink& m_sink;
    QSizeF m_pageSize{8.5, 11};
    bool m_landscape = false;
    QMarginsF m_margins{0.5, 0.5, 0.5, 0.5};
    int m_pageNumber = 0;
    double m_sectionTop = 0;
    double m_sectionBottom = 0;
    double m_x = 0;
    double m_y = 0;
    double m_lineHeight = 0; // of the tallest font printed on the current line; 0 when none was
    std::vector<TabStop> m_tabs;
    int m_tab = -1;
    bool m_inCell = false;
    ReportFont m_font;
    mutable const FontMeasure* m_measure = nullptr;
    int m_fontIndex = -1; // of the current font in the page record; -1 until it prints there
    QRgb m_penColor = 0xff000000;
    double m_penWidth = PixelWidth;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QString m_statusFormat = QStringLiteral("Printing Page %p");
    QStringList m_statusLines{QString(), QString()};
    bool m_aborted = false;
    PageRecord m_record;
};

} // namespace printing
