#pragma once

#include <functional>
#include <QString>
#include <string>
#include <utility>

namespace dbase {
class Table;
}

// What the printing benchmarks share: the generated catalog, the timing, the reference report drawn with
// plain QPainter calls, and the table rows they print.
namespace bench {

// Columns of the record table.
constexpr int description = 2;
constexpr int country = 3;
constexpr int catalogNumber = 5;
constexpr int cost = 9;
constexpr int smallPicture = 11;
constexpr int notes = 22;

double milliseconds(const std::function<void()>& work);
// Processor time of this process in ms: what a loaded machine's other work does not inflate.
double processorMilliseconds();
// The fastest of rounds of the work: wall ms and processor ms of that round.
std::pair<double, double> fastest(int rounds, const std::function<void()>& work);
// Resident memory of this process in MB.
double residentMegabytes();

// The generated catalog in data.dbf of the folder; its small pictures (a tenth of the records) become
// real bitmaps.
void makeCatalog(const std::string& folder, int records);

// The reference: the texts and pictures of a report over the records (description, country, cost, the
// notes, the small picture), read from the table and drawn with plain QPainter calls on a PDF writer, one
// record a row, a new page when the row does not fit. The number of pages.
int plainPainterReport(dbase::Table& table, const QString& path);

// One row of a benchmark's table: the step, its ms, its goal (0: none), and its ratio to the reference.
void row(const char* step, double ms, double goal, double reference, const char* note = "");
void tableHeader();

} // namespace bench
