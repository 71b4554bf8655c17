// Arbitrary bytes as every settings file the program reads: the lists of the value stream (header layout,
// template lists, activity log) and a read order the bytes choose themselves, the fixed-layout records
// (both "options.dat", "wnd.dat", "color.lst", the sort settings) and the text files. Only the settings
// readers' own stream errors may come out of a reader that promises them.
#include "settings/ColorScheme.h"
#include "settings/DatabaseSettings.h"
#include "settings/FieldTexts.h"
#include "settings/ListFile.h"
#include "settings/PageOrder.h"
#include "settings/ProgramSettings.h"
#include "settings/ShutdownMarker.h"
#include "settings/SortSettings.h"
#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/WindowPlacement.h"

#include <cstdint>
#include <cstdlib>
#include <QFile>
#include <unistd.h>

namespace {

const QString& folder()
{
    static const QString path = [] {
        char pattern[] = "/tmp/tessary-fuzz-settings-XXXXXX";
        return QString::fromLocal8Bit(::mkdtemp(pattern));
    }();
    return path;
}

void write(const QString& name, const QByteArray& bytes)
{
    QFile file(folder() + QLatin1Char('/') + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// The first bytes say in which order the rest is read; the stream errors are the reader's answer to
// whatever it does not hold.
void readInChosenOrder(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const int steps = static_cast<unsigned char>(bytes[0]) % 16;
    const QByteArray order = bytes.mid(1, steps);
    write(QStringLiteral("stream.dat"), bytes.mid(1 + steps));
    try {
        settings::ValueReader reader(folder() + QStringLiteral("/stream.dat"));
        for (int round = 0; round < 64 && !reader.AtEnd(); ++round) {
            for (const char step : order) {
                switch (static_cast<unsigned char>(step) % 7) {
                case 0:
                    reader.ReadListBegin();
                    break;
                case 1:
                    reader.ReadListEnd();
                    break;
                case 2:
                    reader.EndOfList();
                    break;
                case 3:
                    reader.ReadInteger();
                    break;
                case 4:
                    reader.ReadString();
                    break;
                case 5:
                    reader.ReadShortString();
                    break;
                default:
                    reader.ReadRaw(static_cast<unsigned char>(step) % 40);
                    break;
                }
            }
            if (order.isEmpty())
                break;
        }
    } catch (const settings::StreamError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString& here = folder();
    for (const char* name : {"options.dat", "wnd.dat", "color.lst", "data.idx", "header.dat", "filters.tml",
                             "log.dat", "labels.dat", "date.dat", "data.tab", "shut.dat"})
        write(QString::fromLatin1(name), bytes);

    // Value-stream lists, each read the way its loader reads it.
    settings::LoadListFile(here + QStringLiteral("/header.dat"), [](settings::ValueReader& in) {
        const QString caption = in.ReadString();
        return std::pair(caption, in.ReadInteger());
    });
    settings::LoadListFile(here + QStringLiteral("/filters.tml"), [](settings::ValueReader& in) {
        const QString name = in.ReadString();
        return std::pair(name, in.ReadString());
    });
    settings::LoadListFile(here + QStringLiteral("/log.dat"), [](settings::ValueReader& in) {
        QStringList entry;
        for (int i = 0; i < 4; ++i)
            entry.append(in.ReadString());
        return entry;
    });
    readInChosenOrder(bytes);

    // Fixed-layout records.
    settings::ProgramSettings program;
    settings::LoadProgramSettings(program, here, here);
    settings::DatabaseSettings database;
    settings::LoadDatabaseSettings(database, here);
    settings::RestoreLastUsedTable(database, {here, here, here + QStringLiteral("/DATA"), false});
    const settings::PlacementDecision placement = settings::LoadWindowPlacement(here);
    settings::FitToScreen(placement.placement, QRect(0, 0, 1024, 768));
    settings::LoadColorScheme(here);
    settings::LoadSortSettings(here, QStringLiteral("data.dbf"));

    // Text files.
    settings::LoadCaptions(here);
    settings::LoadDateFormats(here);
    settings::RestorePageOrder({QStringLiteral("Part 1"), QStringLiteral("Part 2"), QStringLiteral("Part 3"),
                                QStringLiteral("Part 4")},
                               settings::ReadPageOrder(here, QStringLiteral("data.dbf")));
    settings::WasClosedNormally(here);
    return 0;
}
