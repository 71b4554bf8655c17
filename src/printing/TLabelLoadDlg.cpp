#include "TLabelLoadDlg.h"

#include <QListWidget>

namespace printing {

TLabelLoadDlg::TLabelLoadDlg(TLabelRec& current, const QString& settingsFolder, QWidget* parent)
    : TemplateLoadDlg(QStringLiteral("Load Label Template"), QStringLiteral("Label Templates:"), parent),
      m_current(current), m_settingsFolder(settingsFolder)
{
    setObjectName(QStringLiteral("LabelLoadDlg"));
    m_list.Load(settingsFolder);
    QStringList names;
    for (int i = 0; i < m_list.Count(); ++i)
        names.append(m_list.Item(i).Name);
    showNames(names);
    if (TemplateList->count() > 0)
        TemplateList->setCurrentRow(0);
}

} // namespace printing
