#include "RecordAppender.h"

#include "dbase/Errors.h"
#include "RecordNumbers.h"

namespace exchange {

RecordAppender::RecordAppender(dbase::Table& target, RecordNumbers& numbers)
    : m_target(target), m_numbers(numbers), m_afterInsert(std::move(target.afterInsert))
{
    m_target.afterInsert = nullptr;
}

RecordAppender::~RecordAppender()
{
    if (m_target.state() != dbase::Table::State::Browse)
        m_target.cancel();
    if (m_target.inBatch()) {
        try {
            m_target.endBatch();
        } catch (const dbase::DatabaseError&) {
            // the index stays marked as interrupted, and the next writer rebuilds it
        }
    }
    m_target.afterInsert = std::move(m_afterInsert);
}

void RecordAppender::beginChunk(int count)
{
    m_next = m_numbers.reserve(count);
    m_left = count;
    m_target.beginBatch();
}

bool RecordAppender::append(const std::function<void(dbase::Table&)>& fill, QString& why)
{
    if (m_left <= 0) {
        why = QStringLiteral("no record number was reserved for it");
        return false;
    }
    try {
        m_target.append();
        m_target.setNumber(0, m_next);
        ++m_next;
        --m_left;
        fill(m_target);
        m_target.post();
        return true;
    } catch (const std::runtime_error& error) {
        why = QString::fromUtf8(error.what());
    }
    if (m_target.state() != dbase::Table::State::Browse)
        m_target.cancel();
    // A failed post ends the engine's batch; the rest of the chunk goes on in a new one.
    if (!m_target.inBatch()) {
        try {
            m_target.beginBatch();
        } catch (const dbase::DatabaseError&) {
            // the records that follow are posted one by one
        }
    }
    return false;
}

void RecordAppender::endChunk()
{
    m_left = 0;
    if (m_target.inBatch())
        m_target.endBatch();
}

} // namespace exchange
