#pragma once

#include "dbase/Table.h"

#include <functional>
#include <QString>

namespace exchange {

class RecordNumbers;

// Appends imported records to the record table in batches of the engine, each record numbered from a block
// of numbers reserved for its batch. The table's own numbering on insert is held back meanwhile; its
// before-post handler (the filter mark) still runs. Between batches every record posted so far is complete,
// numbered and in every tag, so that a stop there leaves the table consistent.
class RecordAppender
{
public:
    RecordAppender(dbase::Table& target, RecordNumbers& numbers);
    ~RecordAppender();
    RecordAppender(const RecordAppender&) = delete;
    RecordAppender& operator=(const RecordAppender&) = delete;

    // Reserves the numbers of up to count records and opens a batch. Throws dbase::DatabaseError when the
    // numbers cannot be had or the table stays busy.
    void beginChunk(int count);
    // Appends a record, lets fill set its fields and posts it. False, with the reason, when fill or the
    // post failed; the record is then not stored.
    bool append(const std::function<void(dbase::Table&)>& fill, QString& why);
    // Writes the batch's index changes. Throws dbase::DatabaseError when they cannot be written.
    void endChunk();

private:
    dbase::Table& m_target;
    RecordNumbers& m_numbers;
    dbase::Table::Handler m_afterInsert;
    double m_next = 0;
    int m_left = 0;
};

} // namespace exchange
