#pragma once

#include "HtmlWriter.h"

namespace html {

// A page being written: its level's settings, its file, its template and where copying stands.
struct HtmlWriter::Page
{
    const TPageData* settings = nullptr;
    PageOutput out;
    TemplatePage templatePage;
    bool usesTemplate = false;
    int templateLine = 0;
    bool headWritten = false;
    int indexColumn = 1;
    QString prefix; // in front of the names of files in the output folder: the way there from this page

    bool isOpen() const { return out.isOpen(); }
};

// A selected field as the run writes it.
struct HtmlWriter::RunField
{
    const TDataField* settings = nullptr;
    int position = -1; // label position
    FieldKind kind = FieldKind::Other;
    const THtmlTextAttr* labelAttr = nullptr;
    const THtmlTextAttr* dataAttr = nullptr;
    bool captionCentred = false;
    quint32 labelCellColor = 0;
    int linkTarget = -1; // label position of the field whose value this one links to
};

} // namespace html
