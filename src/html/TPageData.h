#pragma once

#include "THFData.h"
#include "THtmlMenu.h"
#include "THtmlTextAttr.h"

#include <QStringList>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// The settings of one page level: attributes and layout (raw block A, 560 bytes), the group index layout
// (raw block B, 268 bytes), which parts are written, header, footer, menus, meta texts and the template
// page the level's pages are merged into.
struct TPageData
{
    static constexpr int BlockASize = 560;
    static constexpr int BlockBSize = 268;

    enum MenuKinds : quint8
    {
        NoMenu = 0,
        HorizontalMenuOnly = 1,
        VerticalMenuOnly = 2,
        BothMenus = 3
    };

    // Block A.
    bool Prolog = true;
    QString Title;
    QString BgPicture;
    quint32 BgColor = colors::Silver;
    quint32 LinkColor = colors::Blue;
    quint32 VLinkColor = colors::Purple;
    quint32 ALinkColor = colors::Red;
    bool EmbedInTable = false;
    qint32 LeftMargin = 0;
    qint32 TopMargin = 0;
    quint8 MenuKind = NoMenu;
    quint32 LeftMarginColor = colors::Silver;
    quint32 TopMarginColor = colors::Silver;
    bool UseLeftMarginColor = false;
    bool UseTopMarginColor = false;

    // Block B.
    quint8 IndexColumns = 0; // 0: a list; 1 to 99: a table of that many columns
    quint8 IndexStyle = 0;
    quint8 IndexSize = 0;
    QString IndexFont;
    bool IndexBold = false;
    bool IndexItalic = false;
    bool IndexCentered = false;
    bool IndexTransparent = true;
    quint32 IndexTableColor = colors::Silver;

    bool IncludeAttributes = true;
    bool IncludeHeader = true;
    bool IncludeBody = true;
    bool IncludeFooter = true;
    THFData Header;
    THFData Footer;
    THtmlMenu VerticalMenu;
    THtmlMenu HorizontalMenu;
    QStringList Keywords;
    QStringList Description;
    QString TemplateFile; // the HTML page this level's pages are merged into; empty: none

    bool operator==(const TPageData&) const = default;

    void ReadData(settings::ValueReader& reader);
    void WriteData(settings::ValueWriter& writer) const;
};

} // namespace html
