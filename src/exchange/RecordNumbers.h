#pragma once

#include "store/DatabaseFolder.h"

namespace exchange {

// Where imported records take their record numbers from: the table list's counter of the database, or
// anything else that hands out numbers nobody else gets.
class RecordNumbers
{
public:
    virtual ~RecordNumbers() = default;
    // Reserves count consecutive numbers and returns the first. Throws dbase::DatabaseError when the
    // counter cannot be moved.
    virtual double reserve(int count) = 0;
};

// The numbers of the database's table list, as the record window gives them to new records.
class TableListNumbers : public RecordNumbers
{
public:
    explicit TableListNumbers(store::DatabaseFolder& folder) : m_folder(folder) {}
    double reserve(int count) override { return m_folder.ReserveRecordNumbers(count); }

private:
    store::DatabaseFolder& m_folder;
};

} // namespace exchange
