/*
 * Opens the "Load Label Template" dialog on the label templates, working on the given definition
 * and selecting the first template whenever the list has any.
 */
#include "TLabelLoadDlg.h"

#include <QListWidget>

namespace printing {

TLabelLoadDlg::TLabelLoadDlg(TLabelRec& current, const QString& settingsFolder, QWidget* parent)
    : TemplateListLoadDlg(QStringLiteral("Load Label Template"), QStringLiteral("Label Templates:"), current,
                          settingsFolder, parent)
{
    setObjectName(QStringLiteral("LabelLoadDlg"));
    // With no templates, no row is selected.
    if (TemplateList->count() > 0)
        TemplateList->setCurrentRow(0);
}

} // namespace printing
