/*
 * Shared helpers for the printing benchmarks. makeCatalog builds data.dbf with appendStamps and
 * then replaces each non-null small picture with one of sixteen generated BMP images.
 * milliseconds, processorMilliseconds and fastest measure work, with fastest keeping the wall and
 * processor times of its quickest round. plainPainterReport reads the same table and draws one row
 * per record on a Letter PDF as the reference. row and tableHeader print the Markdown table the
 * benchmarks share.
 */
#include "PrintingBench.h"

#include "dbase/Table.h"
#include "StampGenerator.h"
#include "store/ColumnValues.h"
#include "store/TemplateTables.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

namespace bench {

namespace {

// A small picture as the picture fields store it: a BMP image of a stamp-like panel.
QByteArray stampBitmap(int index)
{
    // A 96x120 panel with an inner rectangle inset 10 pixels on each side (76x100), with hues that
    // vary by index.
    QImage image(96, 120, QImage::Format_RGB888);
    image.fill(QColor::fromHsv((index * 47) % 360, 120, 200));
    QPainter painter(&image);
    painter.fillRect(image.rect().adjusted(10, 10, -10, -10), QColor::fromHsv((index * 91) % 360, 160, 140));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // BMP encoding, in memory through the QBuffer.
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double processorMilliseconds()
{
    timespec now{};
    // Counts processor time of all threads of this process, but not of child processes.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::pair<double, double> fastest(int rounds, const std::function<void()>& work)
{
    // Starting at 1e12 lets the first round always become the best. The processor figure kept is
    // the one from the round with the fastest wall time, not the smallest processor time.
    std::pair<double, double> best{1e12, 1e12};
    for (int round = 0; round < rounds; ++round) {
        const double processor = processorMilliseconds();
        const double wall = milliseconds(work);
        if (wall < best.first)
            best = {wall, processorMilliseconds() - processor};
    }
    return best;
}

double residentMegabytes()
{
    // VmRSS is given in kB, so dividing by 1024 gives MB: "VmRSS:  204800 kB" gives 200. stod
    // skips the leading spaces and stops at " kB". Returns 0 if the line is missing.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

void makeCatalog(const std::string& folder, int records)
{
    const store::TemplateTable layout = store::recordTemplate();
    dbase::createTable(folder, "data.dbf", layout.fields, layout.tags);
    dbase::Table table;
    table.open(folder, "data.dbf");
    bench::appendStamps(table, layout.fields, records, 1);
    // Sixteen bitmaps are made once and reused in turn: n counts only records that have a picture,
    // so the first and the seventeenth picture get bitmaps[0].
    std::vector<QByteArray> bitmaps;
    for (int i = 0; i < 16; ++i)
        bitmaps.push_back(stampBitmap(i));
    int n = 0;
    for (table.first(); !table.eof(); table.next()) {
        // Records generated without a small picture stay without one.
        if (table.isNull(smallPicture))
            continue;
        table.edit();
        store::setColumnBlob(table, smallPicture, bitmaps[static_cast<std::size_t>(n++) % bitmaps.size()]);
        table.post();
    }
}

int plainPainterReport(dbase::Table& table, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // resolution() is dots per inch, so every position below is in inches times dots. With zero
    // margins, the text starts 1 inch from the top and a new page begins past 10 inches.
    const double dots = writer.resolution();
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    painter.setFont(font);
    const double line = QFontMetricsF(font, &writer).lineSpacing();
    const double top = dots;
    const double bottom = 10 * dots;
    // Left edges of the description, country, cost, notes and picture columns, at 0.5, 2.5, 3.8,
    // 5.0 and 7.0 inches.
    const double columns[] = {0.5 * dots, 2.5 * dots, 3.8 * dots, 5.0 * dots, 7.0 * dots};
    double y = top;
    int pages = 1;
    for (table.first(); !table.eof(); table.next()) {
        const QStringList memo = store::columnMemoLines(table, notes);
        const QImage picture = QImage::fromData(store::columnBlob(table, smallPicture));
        // Pictures are drawn 0.8 inch wide with their aspect kept: a 96x120 bitmap becomes 0.8 ×
        // 120/96 = 1.0 inch high.
        const double pictureHeight = picture.isNull() ? 0 : 0.8 * dots * picture.height() / picture.width();
        // A row is as tall as its tallest part: one text line, the memo's lines, or the picture.
        const double height = std::max({line, memo.size() * line, pictureHeight});
        if (y + height > bottom) {
            writer.newPage();
            ++pages;
            y = top;
        }
        // Text baselines sit one line below the row's top.
        painter.drawText(QPointF(columns[0], y + line), store::columnText(table, description));
        painter.drawText(QPointF(columns[1], y + line), store::columnText(table, country));
        painter.drawText(QPointF(columns[2], y + line), QString::number(table.asNumber(cost), 'f', 2));
        for (int i = 0; i < memo.size(); ++i)
            painter.drawText(QPointF(columns[3], y + (i + 1) * line), memo.at(i));
        if (!picture.isNull())
            painter.drawImage(QRectF(columns[4] + 0.1 * dots, y, 0.8 * dots, pictureHeight), picture);
        painter.drawLine(QPointF(columns[0], y + height), QPointF(8 * dots, y + height));
        // Rows are separated by a quarter line below each rule.
        y += height + line / 4;
    }
    return pages;
}

void row(const char* step, double ms, double goal, double reference, const char* note)
{
    // A goal of 0 or less prints an empty Met column; the ratio is always ms over the reference.
    const char* met = goal <= 0 ? "" : ms <= goal ? "yes" : "NO";
    std::printf("| %-58s | %9.1f | %6.0f | %-3s | %5.2f | %s |\n", step, ms, goal, met, ms / reference, note);
}

void tableHeader()
{
    std::printf("| %-58s | %9s | %6s | %-3s | %5s | %s |\n", "Step", "ms", "Goal", "Met", "Ratio", "Note");
    std::printf("|---|---:|---:|---|---:|---|\n");
}

} // namespace bench
