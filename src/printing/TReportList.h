#pragma once

#include "TReportRec.h"

#include <memory>
#include <vector>

namespace printing {

// The report templates of "report.dat": named definitions in the order they were saved.
class TReportList
{
public:
    static inline const QString FileName = QStringLiteral("report.dat");

    // Empties the list, then reads the file of the folder; a missing or damaged file is not reported and
    // leaves the records completed before the fault.
    void Load(const QString& settingsFolder);
    // Throws settings::StreamError when the file cannot be written; the old file then stays.
    void Save(const QString& settingsFolder) const;

    // The first record whose name equals name exactly; -1 when there is none.
    int Find(const QString& name) const;
    // Nothing happens out of range.
    void Delete(int i);
    void Clear() { m_records.clear(); }
    void Append(std::unique_ptr<TReportRec> record) { m_records.push_back(std::move(record)); }

    int Count() const { return static_cast<int>(m_records.size()); }
    TReportRec& Item(int i) { return *m_records.at(static_cast<std::size_t>(i)); }
    const TReportRec& Item(int i) const { return *m_records.at(static_cast<std::size_t>(i)); }

private:
    std::vector<std::unique_ptr<TReportRec>> m_records;
};

// A name a new template may take: not empty and not in use.
bool TemplateNameFree(const TReportList& list, const QString& name);

} // namespace printing
