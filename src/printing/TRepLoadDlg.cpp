/*
 * Gives the generic template-list load dialog its report captions and its object name.
 */
#include "TRepLoadDlg.h"

#include <QListWidget>

namespace printing {

TRepLoadDlg::TRepLoadDlg(TReportRec& current, const QString& settingsFolder, QWidget* parent)
    : TemplateListLoadDlg(QStringLiteral("Load Report Template"), QStringLiteral("Report Templates:"),
                          current, settingsFolder, parent)
{
    setObjectName(QStringLiteral("RepLoadDlg"));
    // Row -1 clears the current row, so no template starts out selected.
    TemplateList->setCurrentRow(-1);
}

} // namespace printing
