#include "ExchangeOptions.h"

#include "Catalog.h"
#include "CommandLine.h"
#include "dbase/Table.h"
#include "exchange/ExchangeFields.h"

namespace cli {

namespace {

QChar characterOf(const QString& option, const QString& value, const QMap<QString, QChar>& words)
{
    if (words.contains(value))
        return words.value(value);
    if (value.size() != 1)
        throw UsageError{QStringLiteral("--%1 takes %2 or a single character")
                             .arg(option, QStringList(words.keys()).join(QLatin1Char('|')))};
    return value.front();
}

} // namespace

ExchangeTarget ExchangeTargetOf(const CommandLine& line)
{
    const QList<std::pair<QString, exchange::FileKind>> kinds = {
        {QStringLiteral("dbf"), exchange::FileKind::Dbf},
        {QStringLiteral("text"), exchange::FileKind::Text},
        {QStringLiteral("csv"), exchange::FileKind::Csv}};
    ExchangeTarget target;
    int given = 0;
    for (const auto& [option, kind] : kinds) {
        if (line.has(option)) {
            ++given;
            target = {kind, line.option(option)};
        }
    }
    if (given != 1)
        throw UsageError{QStringLiteral("%1 needs one of --dbf, --text and --csv").arg(line.command)};
    if (target.name.isEmpty())
        throw UsageError{QStringLiteral("%1 needs a file name").arg(line.command)};
    return target;
}

exchange::TextLayout TextLayoutOf(const CommandLine& line, const exchange::ExchangeFields& fields, bool csv)
{
    QList<int> columns;
    if (line.has(QStringLiteral("fields"))) {
        for (const QString& caption : line.option(QStringLiteral("fields")).split(QLatin1Char(','))) {
            const exchange::ExchangeField* field = fields.ofCaption(caption.trimmed());
            if (!field)
                throw JobError{QStringLiteral("no field has the caption \"%1\"").arg(caption.trimmed())};
            if (field->kind == exchange::ValueKind::Picture)
                throw JobError{QStringLiteral("the picture field \"%1\" cannot go into a text file")
                                   .arg(field->caption)};
            columns.append(field->column);
        }
    } else {
        columns = fields.textColumns();
    }
    const exchange::TextEncoding encoding =
        line.option(QStringLiteral("encoding")) == QLatin1String("utf-8") ||
                (csv && !line.has(QStringLiteral("encoding")))
            ? exchange::TextEncoding::Utf8
            : exchange::TextEncoding::Windows1252;
    exchange::TextLayout layout = exchange::TextLayout::csv(columns, encoding);
    if (!csv) {
        layout.separator =
            line.has(QStringLiteral("separator"))
                ? characterOf(QStringLiteral("separator"), line.option(QStringLiteral("separator")),
                              {{QStringLiteral("tab"), QLatin1Char('\t')},
                               {QStringLiteral("comma"), QLatin1Char(',')}})
                : QLatin1Char('\t');
        layout.delimiter =
            line.has(QStringLiteral("delimiter"))
                ? characterOf(
                      QStringLiteral("delimiter"), line.option(QStringLiteral("delimiter")),
                      {{QStringLiteral("none"), QChar()}, {QStringLiteral("quote"), QLatin1Char('"')}})
                : QChar();
    }
    if (const QString problem = layout.problem(); !problem.isEmpty())
        throw JobError{problem};
    return layout;
}

QStringList ExchangeOptionNames()
{
    return {QStringLiteral("dbf"),     QStringLiteral("text"),      QStringLiteral("csv"),
            QStringLiteral("fields"),  QStringLiteral("separator"), QStringLiteral("delimiter"),
            QStringLiteral("encoding")};
}

QMap<QString, QStringList> ExchangeChoices()
{
    return {{QStringLiteral("encoding"), {QStringLiteral("windows-1252"), QStringLiteral("utf-8")}}};
}

} // namespace cli
