#pragma once

#include "THtmlTextAttr.h"

#include <QStringList>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// A page header or footer: built from the attributes below, or copied in from an HTML file. A raw block
// of 1308 bytes, then the free text as a string list.
struct THFData
{
    static constexpr int BlockSize = 1308;

    enum SourceKind : quint8
    {
        DefinedAttributes = 0,
        HtmlFileSource = 1
    };
    enum Alignment : quint8
    {
        AlignLeft = 0,
        AlignRight = 1,
        AboveTitle = 2,
        BelowTitle = 3
    };

    THFData() { TitleAttr.Style = 2; }

    quint8 Source = DefinedAttributes;
    QString HtmlFile;
    QString Title;
    THtmlTextAttr TitleAttr; // its face is kept but not written into pages
    QString Picture;
    quint8 PictureAlign = AlignLeft;
    THtmlTextAttr TextAttr; // its face is kept but not written into pages
    QStringList Lines;      // the free text, HTML allowed

    bool operator==(const THFData&) const = default;

    void ReadData(settings::ValueReader& reader);
    void WriteData(settings::ValueWriter& writer) const;
};

} // namespace html
