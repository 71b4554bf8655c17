// Writes the label stock files of the program folder, "av_na.ini" and "av_eu.ini", from the text source
// of the label sheets (resources/labels/label-stocks.txt). A source line it cannot take stops the build
// with the line's number and the reason.
#include "settings/TextFile.h"

#include <cstdio>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace {

// The allowed values for a stock's second and third fields; matching is exact, with case.
const QStringList shapes = {QStringLiteral("RoundRect"), QStringLiteral("Rectangle"),
                            QStringLiteral("Round")};
const QStringList orientations = {QStringLiteral("Portrait"), QStringLiteral("Landscape")};
// Keys for fields 3 to 8 of a stock line, in that order.
const QStringList measureKeys = {QStringLiteral("Width"),        QStringLiteral("Height"),
                                 QStringLiteral("SpacingWidth"), QStringLiteral("SpacingHeight"),
                                 QStringLiteral("SpacingLeft"),  QStringLiteral("SpacingTop")};

struct SourceError
{
    int line;
    QString reason;
};

// One output file: its stock names in source order for the index, and the section lines for each
// stock.
struct StockFile
{
    QStringList names;
    QStringList sections;
    QSet<QString> seen; // names in lower case: sections are found without case
};

// One stock line into its file's index and sections.
void addStock(StockFile& file, const QStringList& fields, int line)
{
    if (fields.size() != 11)
        throw SourceError{line, QStringLiteral("%1 fields instead of 11").arg(fields.size())};
    const QString& name = fields.at(0);
    if (name.isEmpty() || name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')))
        throw SourceError{line, QStringLiteral("a stock name may not be empty or hold brackets")};
    // Duplicates are caught without case, so "Mailing" and "MAILING" clash within one file; the
    // same name may still appear in another file.
    if (file.seen.contains(name.toLower()))
        throw SourceError{line, QStringLiteral("the stock \"%1\" is there already").arg(name)};
    if (!shapes.contains(fields.at(1)))
        throw SourceError{line,
                          QStringLiteral("the shape is one of %1").arg(shapes.join(QStringLiteral(", ")))};
    if (!orientations.contains(fields.at(2)))
        throw SourceError{line, QStringLiteral("the orientation is Portrait or Landscape")};
    QStringList section = {QLatin1Char('[') + name + QLatin1Char(']'),
                           QStringLiteral("Shape=") + fields.at(1),
                           QStringLiteral("PageOrientation=") + fields.at(2)};
    for (int i = 0; i < measureKeys.size(); ++i) {
        bool ok = false;
        // Any number of 0 or more passes, and the field's own text is written rather than the
        // parsed value, so "0.50" stays "0.50".
        const double value = fields.at(3 + i).toDouble(&ok);
        if (!ok || value < 0)
            throw SourceError{line, QStringLiteral("%1 is no measurement").arg(fields.at(3 + i))};
        section.append(measureKeys.at(i) + QLatin1Char('=') + fields.at(3 + i));
    }
    for (int i = 9; i <= 10; ++i) {
        bool ok = false;
        // Both counts must be whole numbers of at least 1: "0", "2.5" and "x" all stop the build.
        if (fields.at(i).toInt(&ok) < 1 || !ok)
            throw SourceError{line, QStringLiteral("%1 is no count of labels").arg(fields.at(i))};
    }
    section.append(QStringLiteral("Across=") + fields.at(9));
    section.append(QStringLiteral("Down=") + fields.at(10));
    // An empty line ends each section in the written file.
    section.append(QString());
    file.names.append(name);
    file.sections.append(section);
    file.seen.insert(name.toLower());
}

// Lines starting with "#" and empty lines are skipped; a line starting with "[" names the file
// that the following stock lines go to, and every other line is one stock.
QMap<QString, StockFile> readSource(const QString& path)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        throw SourceError{0, QStringLiteral("cannot read %1").arg(path)};
    QMap<QString, StockFile> files;
    QString current;
    int number = 0;
    while (!source.atEnd()) {
        // The count rises before blank and comment lines are skipped, so reported numbers match
        // lines in the source.
        ++number;
        const QString line = QString::fromUtf8(source.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            if (end < 0)
                throw SourceError{number, QStringLiteral("a section needs its closing bracket")};
            // Text after the closing bracket is ignored; a section named a second time adds to the
            // same file.
            current = line.mid(1, end - 1);
            // Creates the file entry even if no stock follows, so an empty section still produces
            // a file that holds only its index.
            files[current];
            continue;
        }
        if (current.isEmpty())
            throw SourceError{number, QStringLiteral("a stock before the first section")};
        QStringList fields = line.split(QLatin1Char('|'));
        for (QString& field : fields)
            field = field.trimmed();
        addStock(files[current], fields, number);
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tessary-label-stocks <label-stocks.txt> <program folder>\n");
        return 2;
    }
    const QString sourcePath = QString::fromLocal8Bit(argv[1]);
    try {
        const QMap<QString, StockFile> files = readSource(sourcePath);
        // QMap walks its keys in sorted order, so files are written in file-name order whatever
        // their order in the source.
        for (auto file = files.begin(); file != files.end(); ++file) {
            // The written layout is "[Index]", one stock name per line, an empty line, and then
            // the sections.
            QStringList lines = {QStringLiteral("[Index]")};
            lines += file->names;
            lines.append(QString());
            lines += file->sections;
            const QString target = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + file.key();
            if (!settings::WriteTextLines(target, lines))
                throw SourceError{0, QStringLiteral("cannot write %1").arg(target)};
        }
    } catch (const SourceError& error) {
        std::fprintf(stderr, "%s:%d: %s\n", qPrintable(sourcePath), error.line, qPrintable(error.reason));
        return 1;
    }
    return 0;
}
