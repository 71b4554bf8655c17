#pragma once

#include "TemplateLoadDlg.h"
#include "TLabelList.h"

namespace printing {

// "Load Label Template": the templates of "label.dat", the first one selected.
class TLabelLoadDlg : public TemplateListLoadDlg<TLabelList>
{
    Q_OBJECT
public:
    TLabelLoadDlg(TLabelRec& current, const QString& settingsFolder, QWidget* parent = nullptr);
};

} // namespace printing
