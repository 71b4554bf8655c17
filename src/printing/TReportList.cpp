/*
 * Loads, saves and searches the report templates kept in the settings folder's report file. Load
 * reads records until the list ends, and Save writes them all and commits. Find matches names
 * exactly and returns -1 when none matches.
 */
#include "TReportList.h"

#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace printing {

void TReportList::Load(const QString& settingsFolder)
{
    Clear();
    try {
        // A stream error ends the load but keeps the records already appended. A record that fails
        // midway is lost, because it is appended only after Read succeeds.
        settings::ValueReader reader(settingsFolder + QLatin1Char('/') + FileName);
        reader.ReadListBegin();
        while (!reader.EndOfList()) {
            auto record = std::make_unique<TReportRec>();
            record->Read(reader);
            Append(std::move(record));
        }
        reader.ReadListEnd();
    } catch (const settings::StreamError&) {
        // The records read in full stay.
    }
}

void TReportList::Save(const QString& settingsFolder) const
{
    settings::ValueWriter writer(settingsFolder + QLatin1Char('/') + FileName);
    writer.WriteListBegin();
    for (const auto& record : m_records)
        record->Write(writer);
    writer.WriteListEnd();
    writer.Commit();
}

int TReportList::Find(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (Item(i).Name == name)
            return i;
    }
    return -1;
}

void TReportList::Delete(int i)
{
    // Indexes out of range are ignored.
    if (i >= 0 && i < Count())
        m_records.erase(m_records.begin() + i);
}

bool TemplateNameFree(const TReportList& list, const QString& name)
{
    // An empty name is never free.
    return !name.isEmpty() && list.Find(name) < 0;
}

} // namespace printing
