#pragma once

#include "TemplateLoadDlg.h"
#include "TReportList.h"

namespace printing {

// "Load Report Template": the templates of "report.dat", none selected at first.
class TRepLoadDlg : public TemplateListLoadDlg<TReportList>
{
    Q_OBJECT
public:
    TRepLoadDlg(TReportRec& current, const QString& settingsFolder, QWidget* parent = nullptr);
};

} // namespace printing
