#pragma once

#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

#include <memory>
#include <QString>
#include <vector>

namespace printing {

// A file of named definitions (templates) in the settings folder: the list-begin marker, the records in
// the order they were saved, the list-end marker. Names is the list's own class, which names the file.
template <typename Record, typename Names>
class TemplateList
{
public:
    using RecordType = Record;

    // Empties the list, then reads the file of the folder; a missing or damaged file is not reported and
    // leaves the records completed before the fault.
    void Load(const QString& settingsFolder)
    {
        Clear();
        try {
            settings::ValueReader reader(settingsFolder + QLatin1Char('/') + Names::FileName);
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                auto record = std::make_unique<Record>();
                record->Read(reader);
                Append(std::move(record));
            }
            reader.ReadListEnd();
        } catch (const settings::StreamError&) {
            // The records read in full stay.
        }
    }

    // Throws settings::StreamError when the file cannot be written; the old file then stays.
    void Save(const QString& settingsFolder) const
    {
        settings::ValueWriter writer(settingsFolder + QLatin1Char('/') + Names::FileName);
        writer.WriteListBegin();
        for (const auto& record : m_records)
            record->Write(writer);
        writer.WriteListEnd();
        writer.Commit();
    }

    // The first record whose name equals name exactly; -1 when there is none.
    int Find(const QString& name) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (Item(i).Name == name)
                return i;
        }
        return -1;
    }
    // Nothing happens out of range.
    void Delete(int i)
    {
        if (i >= 0 && i < Count())
            m_records.erase(m_records.begin() + i);
    }
    void Clear() { m_records.clear(); }
    void Append(std::unique_ptr<Record> record) { m_records.push_back(std::move(record)); }

    int Count() const { return static_cast<int>(m_records.size()); }
    Record& Item(int i) { return *m_records.at(static_cast<std::size_t>(i)); }
    const Record& Item(int i) const { return *m_records.at(static_cast<std::size_t>(i)); }

    // A name a new template may take: not empty and not in use.
    bool NameFree(const QString& name) const { return !name.isEmpty() && Find(name) < 0; }

private:
    std::vector<std::unique_ptr<Record>> m_records;
};

} // namespace printing
