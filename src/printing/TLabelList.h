#pragma once

#include "TemplateList.h"
#include "TLabelRec.h"

namespace printing {

// The label templates of "label.dat": named label definitions in the order they were saved.
class TLabelList : public TemplateList<TLabelRec, TLabelList>
{
public:
    static inline const QString FileName = QStringLiteral("label.dat");
};

} // namespace printing
