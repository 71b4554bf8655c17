#pragma once

#include "TemplateLoadDlg.h"
#include "TReportList.h"

namespace printing {

// "Load Report Template": the templates of "report.dat", none selected at first.
class TRepLoadDlg : public TemplateLoadDlg
{
    Q_OBJECT
public:
    TRepLoadDlg(TReportRec& current, const QString& settingsFolder, QWidget* parent = nullptr);

protected:
    void deleteTemplate(int row) override { m_list.Delete(row); }
    void saveTemplates() override { m_list.Save(m_settingsFolder); }
    void useTemplate(int row) override { m_current.CopyFrom(m_list.Item(row)); }

private:
    TReportRec& m_current;
    QString m_settingsFolder;
    TReportList m_list;
};

} // namespace printing
