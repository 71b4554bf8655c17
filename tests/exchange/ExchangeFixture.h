#pragma once

#include "DatabaseFixture.h"
#include "dbase/Codepage.h"
#include "exchange/ExchangeFields.h"
#include "exchange/Progress.h"
#include "exchange/RecordNumbers.h"
#include "store/DesignedCaptions.h"

#include <QStringList>
#include <string>
#include <vector>

// Columns of the record table the tests name.
namespace column {
constexpr int description = 2;
constexpr int country = 3;
constexpr int shortNote = 4;
constexpr int issued = 7;
constexpr int cost = 9;
constexpr int market = 10;
constexpr int notes = 22;
constexpr int attachment = 23;
constexpr int custom4 = 27;
} // namespace column

// A database with the designed captions, its tables open.
struct ExchangeDatabase : Database
{
    explicit ExchangeDatabase(QList<int> dateFormats = {0, 0})
    {
        session.captions = store::DesignedCaptions();
        for (int format : dateFormats)
            session.dateFormats.append({format, -1});
        open();
    }

    dbase::Table& table() { return folder->browseTable(); }
    exchange::ExchangeFields fields()
    {
        return exchange::ExchangeFields(table(), session.captions, session.dateFormats);
    }
    QString caption(int column) const { return session.captions.at(column - store::FirstFieldOffset); }
    exchange::TableListNumbers numbers() { return exchange::TableListNumbers(*folder); }

    void add(const std::vector<std::pair<int, std::string>>& values)
    {
        dbase::Table& t = table();
        t.append();
        for (const auto& [column, value] : values)
            t.setString(static_cast<std::size_t>(column), value);
        t.post();
    }
    // Values of one column, record by record in record order (memos as their lines joined by "|").
    std::vector<std::string> columnValues(int column)
    {
        std::vector<std::string> values;
        dbase::Table& t = table();
        for (t.first(); !t.eof() && t.recordNumber() != 0; t.next()) {
            if (t.fieldDescriptor(static_cast<std::size_t>(column)).isMemo()) {
                std::string joined;
                for (const std::string& line : t.memoLines(static_cast<std::size_t>(column)))
                    joined += line + "|";
                values.push_back(joined);
            } else {
                values.push_back(t.asString(static_cast<std::size_t>(column)));
            }
        }
        return values;
    }
};

// What the progress window would have shown.
struct RecordedProgress : exchange::Progress
{
    void begin(const QString& caption, int total) override
    {
        captions << caption;
        totals << total;
    }
    bool reach(int done) override
    {
        last = done;
        return stopAfter < 0 || done < stopAfter;
    }
    QStringList captions;
    QList<int> totals;
    int last = 0;
    int stopAfter = -1;
};

inline std::string cp1252(const char* utf8)
{
    return dbase::utf8ToCp1252(utf8);
}
