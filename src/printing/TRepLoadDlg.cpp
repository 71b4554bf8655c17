#include "TRepLoadDlg.h"

#include <QListWidget>

namespace printing {

TRepLoadDlg::TRepLoadDlg(TReportRec& current, const QString& settingsFolder, QWidget* parent)
    : TemplateLoadDlg(QStringLiteral("Load Report Template"), QStringLiteral("Report Templates:"), parent),
      m_current(current), m_settingsFolder(settingsFolder)
{
    setObjectName(QStringLiteral("RepLoadDlg"));
    m_list.Load(settingsFolder);
    QStringList names;
    for (int i = 0; i < m_list.Count(); ++i)
        names.append(m_list.Item(i).Name);
    showNames(names);
    TemplateList->setCurrentRow(-1);
}

} // namespace printing
