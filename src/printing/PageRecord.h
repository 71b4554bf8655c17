#pragma once

#include "ReportFont.h"

#include <QByteArray>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace printing {

// A picture to print: the image, and the bytes it came from when it was read from a record (a page file
// then keeps those bytes instead of encoding the image anew).
struct Picture
{
    QImage image;
    QByteArray stored;
};

// Everything the engine put on one page, in inches from the page's top-left corner. Destinations draw
// it; tests read it.
struct PageRecord
{
    struct Text
    {
        double x = 0;        // left edge
        double top = 0;      // top of the line it was printed on
        double baseline = 0; // where the glyphs stand
        double width = 0;    // as measured
        QString text;
        int font = 0; // into fonts
    };
    struct Line
    {
        QLineF line;
        double width = 0.01;
        QRgb color = 0xff000000;
        Qt::PenStyle style = Qt::SolidLine;
    };
    struct Image
    {
        QRectF rect;
        Picture picture;
    };
    // The edge of a label on its sheet: the preview shows it, paper never gets it.
    struct Outline
    {
        enum Shape
        {
            RoundRect = 0,
            Rectangle = 1,
            Ellipse = 2
        };
        QRectF rect;
        int shape = RoundRect;
    };

    int number = 0;
    QSizeF size; // width and height in inches, as oriented
    std::vector<ReportFont> fonts;
    std::vector<Text> texts;
    std::vector<Line> lines;
    std::vector<Image> images;
    std::vector<Outline> outlines;

    int fontIndex(const ReportFont& font)
    {
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            if (fonts[i] == font)
                return static_cast<int>(i);
        }
        fonts.push_back(font);
        return static_cast<int>(fonts.size()) - 1;
    }
};

// Where finished pages go: a PDF, a printer, the page file of the preview, or a test's list. The engine
// hands over each page as soon as it is finished and keeps none.
class PageSink
{
public:
    virtual ~PageSink() = default;
    // Before the first page: the size every page of the run has, in inches as oriented.
    virtual void begin(const QSizeF& pageSize, bool landscape) = 0;
    virtual void page(const PageRecord& page) = 0;
    // After the last page; aborted when the run was cancelled (a destination may then drop its output).
    virtual void finish(bool aborted) = 0;
};

// Keeps every page: what tests look at.
class PageRecorder : public PageSink
{
public:
    void begin(const QSizeF& size, bool isLandscape) override
    {
        pageSize = size;
        landscape = isLandscape;
        pages.clear();
    }
    void page(const PageRecord& page) override { pages.push_back(page); }
    void finish(bool wasAborted) override { aborted = wasAborted; }

    QSizeF pageSize;
    bool landscape = false;
    bool aborted = false;
    std::vector<PageRecord> pages;
};

} // namespace printing
