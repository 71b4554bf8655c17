/*
 * Gives the index code read access to the table's records. RecordValues pairs one record's bytes
 * with the header and an optional memo file: it slices a field's bytes by its descriptor's offset
 * and length, and reads memo text only when asked. TableRecords runs scanRecords over the file and
 * hands each live record, one whose first byte is not '*', to a visitor as a RecordValues.
 * forEachReading asks the scan for only the listed columns.
 */
#include "TableRecords.h"

#include "Errors.h"
#include "FieldCodec.h"
#include "RecordScan.h"

namespace dbase {

std::string_view RecordValues::fieldBytes(std::size_t index) const
{
    const FieldDescriptor& field = header_.fields.at(index);
    return record_.substr(field.offset, field.length);
}

std::string RecordValues::memoText(std::size_t index) const
{
    const auto block = fieldcodec::parseMemoBlock(fieldBytes(index));
    if (!block)
        throw EngineError("damaged memo pointer in column " + header_.fields.at(index).name);
    // A zero block means the record has no memo value. A table without a memo file also yields
    // empty text rather than an error.
    if (*block == 0 || !memo_)
        return {};
    return memo_->read(*block);
}

void TableRecords::forEach(const std::function<void(std::uint32_t record, const RecordSource& values)>& visit)
{
    scanRecords(dbf_, header_, RecordParts::everything(),
                [&](std::uint32_t recordNumber, std::string_view record) {
                    if (record[0] != '*')
                        visit(recordNumber, RecordValues(header_, record, memo_));
                });
}

void TableRecords::forEachReading(
    const std::vector<std::size_t>& fields,
    const std::function<void(std::uint32_t record, const RecordSource& values)>& visit)
{
    scanRecords(dbf_, header_, RecordParts::columns(header_, fields),
                [&](std::uint32_t recordNumber, std::string_view record) {
                    if (record[0] != '*')
                        visit(recordNumber, RecordValues(header_, record, memo_));
                });
}

} // namespace dbase
