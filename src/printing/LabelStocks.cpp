/*
 * Reads label stocks from the program folder's INI-style files, one per label type, and copies a
 * chosen stock into a label definition. ListStocks takes the names from a leading [Index] section.
 * ReadStock finds the named section and reads its keys as texts. StockInUnit converts the
 * measurements between the file's unit and the definition's, and UseStock writes them in.
 * ApplyStock chains these steps; when a file or stock cannot be read, it falls back to custom
 * labels and returns the message.
 */
#include "LabelStocks.h"

#include "ReportUnits.h"
#include "settings/TextFile.h"
#include "TLabelRec.h"

#include <QHash>

namespace printing {

namespace {

const QString indexLine = QStringLiteral("[Index]");

bool isSection(const QString& line)
{
    return line.startsWith(QLatin1Char('['));
}

// The keys of a section, names in lower case; empty when the file has no such section or it holds
// nothing.
QHash<QString, QString> sectionKeys(const QStringList& lines, const QString& name)
{
    QHash<QString, QString> keys;
    const QString header = QLatin1Char('[') + name + QLatin1Char(']');
    qsizetype i = 0;
    // Section names match whatever their letter case. When none matches, i ends at lines.size()
    // and the loop below adds nothing.
    while (i < lines.size() && lines.at(i).trimmed().compare(header, Qt::CaseInsensitive) != 0)
        ++i;
    // ++i steps past the header, and the section ends at the next line that starts with '['.
    for (++i; i < lines.size() && !isSection(lines.at(i).trimmed()); ++i) {
        const QString line = lines.at(i).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The loop skips ';' comments and lines with no key before '=', where equals is 0 or -1.
        if (line.startsWith(QLatin1Char(';')) || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        // Keys are lowered, so "Width" and "width" count as the same key; the first one found is
        // kept.
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

QString fileError(const QString& programFolder, int labelType)
{
    return QString::fromLatin1(LabelFileError) + StockFilePath(programFolder, labelType);
}

QString convertedText(const QString& text, double factor)
{
    return GeneralNumberText(ParseNumberText(text) * factor);
}

} // namespace

QString StockFileName(int labelType)
{
    return labelType == TLabelRec::Europe ? QStringLiteral("av_eu.ini") : QStringLiteral("av_na.ini");
}

bool StockFileInCentimetres(int labelType)
{
    return labelType == TLabelRec::Europe;
}

QString StockFilePath(const QString& programFolder, int labelType)
{
    return programFolder + QLatin1Char('/') + StockFileName(labelType);
}

StockNames ListStocks(const QString& programFolder, int labelType)
{
    StockNames result;
    const std::optional<QStringList> lines = settings::ReadTextLines(StockFilePath(programFolder, labelType));
    if (!lines) {
        result.error = fileError(programFolder, labelType);
        return result;
    }
    // The first line must be exactly [Index], with no trimming. Anything else gives an empty list
    // and no error.
    if (lines->isEmpty() || lines->first() != indexLine)
        return result;
    // Where the last text of the file is: a name on a line after it is not taken.
    qsizetype lastText = lines->size() - 1;
    while (lastText > 0 && lines->at(lastText).trimmed().isEmpty())
        --lastText;
    // The list ends at the first blank line or section header.
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QString name = lines->at(i).trimmed();
        if (name.isEmpty() || isSection(name) || i >= lastText)
            break;
        result.names.append(name);
    }
    return result;
}

std::optional<LabelStock> ReadStock(const QString& programFolder, int labelType, const QString& name,
                                    QString* error)
{
    const std::optional<QStringList> lines = settings::ReadTextLines(StockFilePath(programFolder, labelType));
    if (!lines) {
        if (error)
            *error = fileError(programFolder, labelType);
        return std::nullopt;
    }
    const QHash<QString, QString> keys = sectionKeys(*lines, name);
    // An empty name, and a section that is missing or holds no keys, get the same message.
    if (name.trimmed().isEmpty() || keys.isEmpty()) {
        if (error)
            *error = QString::fromLatin1(LabelParametersError);
        return std::nullopt;
    }
    const auto number = [&keys](const char* key) {
        // Keys are looked up in lower case, to match sectionKeys; a missing key gives an empty
        // text to normalise.
        return NormaliseNumberText(keys.value(QLatin1String(key)));
    };
    LabelStock stock;
    const QString shape = keys.value(QStringLiteral("shape"));
    // The comparison is case-sensitive: any text other than exactly Round or Rectangle, including
    // none, gives RoundRect.
    stock.shape = shape == QLatin1String("Round")       ? TLabelRec::Round
                  : shape == QLatin1String("Rectangle") ? TLabelRec::Rectangle
                                                        : TLabelRec::RoundRect;
    stock.landscape = keys.value(QStringLiteral("pageorientation")) == QLatin1String("Landscape");
    stock.width = number("width");
    stock.height = number("height");
    stock.spacingWidth = number("spacingwidth");
    stock.spacingHeight = number("spacingheight");
    stock.spacingLeft = number("spacingleft");
    stock.spacingTop = number("spacingtop");
    // Across and down stay as raw texts: they are not normalised, and StockInUnit does not convert
    // them.
    stock.across = keys.value(QStringLiteral("across"));
    stock.down = keys.value(QStringLiteral("down"));
    return stock;
}

LabelStock StockInUnit(const LabelStock& stock, int labelType, bool centimetres)
{
    const bool fileInCentimetres = StockFileInCentimetres(labelType);
    // When the units differ, each measurement is parsed and rewritten. A centimetre file used by
    // an inch definition is multiplied by 1/CentimetresPerInch.
    if (fileInCentimetres == centimetres)
        return stock;
    const double factor = centimetres ? CentimetresPerInch : 1 / CentimetresPerInch;
    LabelStock converted = stock;
    for (QString* text : {&converted.width, &converted.height, &converted.spacingWidth,
                          &converted.spacingHeight, &converted.spacingLeft, &converted.spacingTop})
        *text = convertedText(*text, factor);
    return converted;
}

void UseStock(TLabelRec& definition, const LabelStock& stock)
{
    definition.ShapeOption = stock.shape;
    // 1 stands for landscape and 0 for portrait in the definition's orientation option.
    definition.OrientationOption = stock.landscape ? 1 : 0;
    definition.LabelWidth = stock.width;
    definition.LabelHeight = stock.height;
    definition.SpacingWidth = stock.spacingWidth;
    definition.SpacingHeight = stock.spacingHeight;
    definition.SpacingLeft = stock.spacingLeft;
    definition.SpacingTop = stock.spacingTop;
    definition.Across = stock.across;
    definition.Down = stock.down;
}

QString ApplyStock(TLabelRec& definition, const QString& programFolder)
{
    if (!definition.usesStockFile())
        return {};
    const int type = definition.LabelTypeOption;
    // A definition with no stock name takes the first stock the file lists.
    if (definition.StockName.isEmpty()) {
        const StockNames stocks = ListStocks(programFolder, type);
        if (stocks.names.isEmpty()) {
            // Nothing to take: the file cannot be read, or lists no stock.
            definition.LabelTypeOption = TLabelRec::CustomLabels;
            // ListStocks gives no error for a file that reads but has no [Index] section or lists
            // no names, so the file message is built here.
            return stocks.error.isEmpty() ? fileError(programFolder, type) : stocks.error;
        }
        definition.StockName = stocks.names.first();
    }
    QString error;
    const std::optional<LabelStock> stock = ReadStock(programFolder, type, definition.StockName, &error);
    if (!stock) {
        definition.LabelTypeOption = TLabelRec::CustomLabels;
        return error;
    }
    // The stock is converted into the definition's own unit before it is written in.
    UseStock(definition, StockInUnit(*stock, type, definition.inCentimetres()));
    return {};
}

} // namespace printing
