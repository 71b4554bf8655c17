#pragma once

#include "TemplateLoadDlg.h"
#include "TLabelList.h"

namespace printing {

// "Load Label Template": the templates of "label.dat", the first one selected.
class TLabelLoadDlg : public TemplateLoadDlg
{
    Q_OBJECT
public:
    TLabelLoadDlg(TLabelRec& current, const QString& settingsFolder, QWidget* parent = nullptr);

protected:
    void deleteTemplate(int row) override { m_list.Delete(row); }
    void saveTemplates() override { m_list.Save(m_settingsFolder); }
    void useTemplate(int row) override { m_current.CopyFrom(m_list.Item(row)); }

private:
    TLabelRec& m_current;
    QString m_settingsFolder;
    TLabelList m_list;
};

} // namespace printing
