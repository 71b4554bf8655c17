/*
 * Converts the dbase table's values between engine types and Qt types: text through the
 * Windows-1252 converters of the settings code, dates between dbase::Date and QDate, memos line by
 * line and blobs as raw bytes. Each accessor turns the int column into the engine's size_t index.
 * upperColumnText looks each stored byte up in a table of upper-cased forms built once, so it
 * never decodes the whole text before upper-casing it.
 */
#include "ColumnValues.h"

#include "settings/FileAccess.h"

#include <array>

namespace store {

namespace {
std::size_t index(int column)
{
    return static_cast<std::size_t>(column);
}

// Each byte's character upper-cased on its own, as QString::toUpper treats it: German sharp s becomes SS.
const std::array<QString, 256>& upperForms()
{
    // Built on first use and shared by every later call; C++ makes this static initialisation
    // happen once even across threads.
    static const std::array<QString, 256> forms = [] {
        std::array<QString, 256> made;
        for (std::size_t byte = 0; byte < made.size(); ++byte)
            made[byte] = fromTableText(std::string(1, static_cast<char>(byte))).toUpper();
        return made;
    }();
    return forms;
}
} // namespace

QByteArray toTableText(const QString& text)
{
    return settings::ToCp1252(text);
}

QString fromTableText(const std::string& bytes)
{
    return settings::FromCp1252(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString columnText(const dbase::Table& table, int column)
{
    return fromTableText(table.asString(index(column)));
}

QString upperColumnText(const dbase::Table& table, int column)
{
    const std::string bytes = table.asString(index(column));
    const std::array<QString, 256>& forms = upperForms();
    QString upper;
    // One character per byte covers the usual case; two-character forms such as "SS" make the
    // string grow past the reserve.
    upper.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        const QString& form = forms[static_cast<unsigned char>(byte)];
        // A one-character form is appended as a QChar rather than as a whole QString.
        if (form.size() == 1)
            upper.append(form.front());
        else
            upper.append(form);
    }
    return upper;
}

void setColumnText(dbase::Table& table, int column, const QString& text)
{
    // Conversion happens before setString, so the engine only ever receives Windows-1252 bytes.
    const QByteArray bytes = toTableText(text);
    table.setString(index(column),
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QStringList columnMemoLines(const dbase::Table& table, int column)
{
    QStringList lines;
    for (const std::string& line : table.memoLines(index(column)))
        lines.append(fromTableText(line));
    return lines;
}

void setColumnMemoLines(dbase::Table& table, int column, const QStringList& lines)
{
    std::vector<std::string> stored;
    stored.reserve(static_cast<std::size_t>(lines.size()));
    // Each line is converted on its own, keeping the count and order of lines.
    for (const QString& line : lines)
        stored.push_back(toTableText(line).toStdString());
    table.setMemoLines(index(column), stored);
}

QDate columnDate(const dbase::Table& table, int column)
{
    return toQDate(table.asDate(index(column)));
}

void setColumnDate(dbase::Table& table, int column, const QDate& date)
{
    // An invalid QDate, which columnDate gives for a blank date, clears the column, so a blank
    // date read and written back stays blank.
    if (date.isValid())
        table.setDate(index(column), fromQDate(date));
    else
        table.clear(index(column));
}

QByteArray columnBlob(const dbase::Table& table, int column)
{
    const std::string bytes = table.blob(index(column));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void setColumnBlob(dbase::Table& table, int column, const QByteArray& bytes)
{
    // An empty array clears the column rather than storing a blob of zero bytes.
    if (bytes.isEmpty())
        table.clear(index(column));
    else
        table.setBlob(index(column),
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QDate toQDate(const dbase::Date& date)
{
    // A blank engine date maps to an invalid QDate, and fromQDate maps that back to a
    // value-initialised dbase::Date.
    return date.isBlank() ? QDate() : QDate(date.year, date.month, date.day);
}

dbase::Date fromQDate(const QDate& date)
{
    return date.isValid() ? dbase::Date{date.year(), date.month(), date.day()} : dbase::Date{};
}

} // namespace store
