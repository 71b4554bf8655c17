#pragma once

#include "TemplateList.h"
#include "TReportRec.h"

namespace printing {

// The report templates of "report.dat": named definitions in the order they were saved.
class TReportList : public TemplateList<TReportRec, TReportList>
{
public:
    static inline const QString FileName = QStringLiteral("report.dat");
};

} // namespace printing
