// The stamp catalog benchmark: the table engine and SQLite do the same work on synthetic catalogs of
// 100,000 and 1,000,000 records, each workload in a process of its own so that its peak memory is its own.
//
//   stamp_catalog_bench [--records N[,N...]] [--folder DIR]
#include "BenchResults.h"
#include "Workloads.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::BenchResults;
namespace figure = bench::figure;

// Without options, both sizes run and the files go in the system's temporary folder.
struct Options
{
    std::vector<std::int64_t> sizes{100000, 1000000};
    std::string folder = std::filesystem::temp_directory_path().string();
};

// Runs one workload in a child process (this program again) and collects its figures.
BenchResults runChild(const std::string& workload, std::int64_t records, const std::string& parent)
{
    // mkdtemp replaces the six Xs in place with a unique suffix, so each child gets a new, empty
    // folder.
    std::string pattern = parent + "/tessary-bench-" + workload + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder in " + parent);
    const std::string folder = pattern;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("pipe failed");
    // Flushing before fork keeps output buffered in this process from being written a second time
    // by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    // In the child, standard output becomes the pipe's write end, and the program restarts itself
    // through /proc/self/exe with the argument shape main takes as a workload run. If the exec
    // fails, _exit(127) ends the child without running this process's cleanup.
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        const std::string count = std::to_string(records);
        ::execl("/proc/self/exe", "stamp_catalog_bench", "--workload", workload.c_str(), count.c_str(),
                folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent closed its copy of the write end first, so the read loop stops at end of file
    // once the child exits.
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The folder is removed before the exit status is checked, so a failed run leaves no files
    // behind either.
    std::filesystem::remove_all(folder);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the " + workload + " workload failed");
    return BenchResults::parse(output);
}

// The precision comes from the argument, so number(3.14159, 2) gives "3.14".
std::string number(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One line of the printed table. figure refers to one of the named figure strings, and timed marks
// the rows that count toward the goal.
struct Row
{
    const char* label;
    const std::string& figure;
    const char* unit;
    int decimals;
    bool timed; // the goal: at or below SQLite's time
};

// Rows print in this order. Rows with timed false are shown but skipped by printGoals.
const Row rows[] = {
    {"append, one post per record, two tags", figure::append, "ms", 0, true},
    {"append, one batch (SQLite: one transaction)", figure::appendBulk, "ms", 0, true},
    {"files on disk after the appends", figure::files, "MB", 0, false},
    {"peak memory until the appends end", figure::appendMemory, "MB", 0, false},
    {"build a third tag over the table", figure::buildTag, "ms", 1, true},
    {"26 letter-range counts", figure::letterCounts, "ms", 2, true},
    {"findKey seek and read, each", figure::seek, "µs", 1, true},
    {"full scan with a substring test", figure::scan, "ms", 0, true},
    {"open and read the first record", figure::openFirst, "ms", 2, true},
    {"delete every tenth record, one by one", figure::deletes, "ms", 0, true},
    {"pack (SQLite: VACUUM)", figure::pack, "ms", 0, true},
    {"pack flushed to disk (SQLite: VACUUM, synchronous=FULL)", figure::packDurable, "ms", 0, false},
    {"peak memory of the whole run (VmHWM)", figure::memory, "MB", 0, false},
};

void printTable(std::int64_t records, const BenchResults& engine, const BenchResults& sqlite)
{
    // A negative value prints as a dash.
    const auto cell = [](double value, const Row& row) {
        return value < 0 ? std::string("–") : number(value, row.decimals) + " " + row.unit;
    };
    // A dash also stands in when SQLite's value is zero or below, which avoids dividing by zero.
    // For example, 120 against 80 gives "1.50".
    const auto ratio = [](double ours, double theirs) {
        return ours < 0 || theirs <= 0 ? std::string("–") : number(ours / theirs, 2);
    };
    std::cout << "\n### " << records << " records\n\n"
              << "| measurement | engine | SQLite | ratio | engine CPU | SQLite CPU | CPU ratio |\n"
              << "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const Row& row : rows) {
        // Each row's CPU time is read under its figure name followed by cpuSuffix.
        const std::string cpu = row.figure + BenchResults::cpuSuffix;
        const double ours = engine.value(row.figure);
        const double theirs = sqlite.value(row.figure);
        std::cout << "| " << row.label << " | " << cell(ours, row) << " | " << cell(theirs, row) << " | "
                  << ratio(ours, theirs) << " | " << cell(engine.value(cpu), row) << " | "
                  << cell(sqlite.value(cpu), row) << " | " << ratio(engine.value(cpu), sqlite.value(cpu))
                  << " |\n";
    }
    // Turns a millisecond total into microseconds per record: 5000 ms for 100,000 records gives
    // "50.0 µs".
    const auto perRecord = [&](const BenchResults& results, const std::string& name) {
        return number(results.value(name) * 1000 / static_cast<double>(records), 1) + " µs";
    };
    std::cout << "\nratio: engine ÷ SQLite (below 1: the engine is faster). Per record: append "
              << perRecord(engine, figure::append) << " (SQLite " << perRecord(sqlite, figure::append)
              << "), in one batch " << perRecord(engine, figure::appendBulk) << " (SQLite "
              << perRecord(sqlite, figure::appendBulk) << ")\n";
    // These three counts must be equal, since both workloads store the same records and delete the
    // same ones.
    for (const std::string* same : {&figure::counted, &figure::scanHits, &figure::packed})
        if (engine.value(*same) != sqlite.value(*same))
            std::cout << "MISMATCH: " << *same << " " << engine.value(*same) << " (engine) against "
                      << sqlite.value(*same) << " (SQLite)\n";
}

// The goal: every time at or below SQLite's, in wall-clock time and in processor time.
void printGoals(std::int64_t records, const BenchResults& engine, const BenchResults& sqlite)
{
    std::string missed;
    for (const Row& row : rows) {
        if (!row.timed)
            continue;
        const std::string cpu = row.figure + BenchResults::cpuSuffix;
        const bool wall = engine.value(row.figure) <= sqlite.value(row.figure);
        const bool processor = engine.value(cpu) <= sqlite.value(cpu);
        // A row misses the goal when either its wall-clock time or its processor time is above
        // SQLite's, and the note says which.
        if (!wall || !processor)
            missed += std::string("\n  - ") + row.label + (wall ? "" : " (wall clock)") +
                      (processor ? "" : " (processor)");
    }
    std::cout << "\ngoal at " << records
              << " records, every time at or below SQLite's: " << (missed.empty() ? "met" : "MISSED" + missed)
              << "\n";
}

std::string machine()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    std::string model;
    int cores = 0;
    while (std::getline(cpuinfo, line)) {
        // Only the first model name line is kept, taking the text after ": ". Each line that
        // starts with processor counts as one core.
        if (line.rfind("model name", 0) == 0 && model.empty())
            model = line.substr(line.find(':') + 2);
        cores += line.rfind("processor", 0) == 0;
    }
    utsname system{};
    ::uname(&system);
    return model + ", " + std::to_string(cores) + " cores, " + system.sysname + " " + system.release;
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    // Options come in name and value pairs. --records replaces the default sizes with a
    // comma-separated list, so "--records 1000,5000" runs those two sizes.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--records") {
            options.sizes.clear();
            std::istringstream list(argv[i + 1]);
            for (std::string size; std::getline(list, size, ',');)
                options.sizes.push_back(std::stoll(size));
        } else if (name == "--folder") {
            options.folder = argv[i + 1];
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    // argc counts the program name, so complete pairs make it odd. An even argc means a name
    // without its value.
    if (argc % 2 == 0)
        throw std::runtime_error("usage: stamp_catalog_bench [--records N[,N...]] [--folder DIR]");
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // This exact shape is the child call made by runChild, and any workload name other than
        // engine runs SQLite. The results go to standard output, which the parent reads through
        // the pipe.
        if (argc == 5 && std::string(argv[1]) == "--workload") {
            const std::string workload = argv[2];
            const std::int64_t records = std::stoll(argv[3]);
            const BenchResults results = workload == "engine" ? bench::runEngineWorkload(records, argv[4])
                                                              : bench::runSqliteWorkload(records, argv[4]);
            std::cout << results.serialize();
            return 0;
        }
        const Options options = parseOptions(argc, argv);
        std::cout << "machine: " << machine() << "\nSQLite " << sqlite3_libversion() << ", files in "
                  << options.folder << "\n";
        std::string memory;
        double smallest = -1;
        bool bounded = true;
        // For each size the engine child runs first and then the SQLite child, so each workload's
        // peak memory is measured in a process of its own.
        for (std::int64_t records : options.sizes) {
            const BenchResults engine = runChild("engine", records, options.folder);
            const BenchResults sqlite = runChild("sqlite", records, options.folder);
            printTable(records, engine, sqlite);
            printGoals(records, engine, sqlite);
            memory += (memory.empty() ? "" : "; ") + std::to_string(records) +
                      " records: " + number(engine.value(figure::appendMemory), 0) +
                      " MB until the appends end, " + number(engine.value(figure::memory), 0) + " MB in all";
            const double peak = engine.value(figure::memory);
            // The first size's peak is the reference: with 50 MB there, every later size must stay
            // at or below 60 MB.
            if (smallest < 0)
                smallest = peak;
            bounded = bounded && peak <= 1.2 * smallest;
        }
        std::cout << "\nengine peak memory by size: " << memory << "\n";
        // With a single size there is nothing to compare, so this line is left out.
        if (options.sizes.size() > 1)
            std::cout << "goal, peak memory at every size within 1.2 times its value at the first: "
                      << (bounded ? "met" : "MISSED") << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "stamp_catalog_bench: " << error.what() << "\n";
        return 1;
    }
}
