#pragma once

#include <QList>
#include <QString>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// One entry of a page menu. Its four texts hold at most 255 characters each.
struct THtmlMenuItem
{
    static inline const QString NewItemText = QStringLiteral("Menu Item");

    QString Text;
    QString Hint; // the picture's ALT text
    QString Link; // the target of the item's hyperlink (A.HTM, say); empty: no link
    QString Picture;
    bool ShowText = true;

    bool operator==(const THtmlMenuItem&) const = default;

    void ReadData(settings::ValueReader& reader);
    void WriteData(settings::ValueWriter& writer) const;
};

// A horizontal or vertical page menu: its items and how their texts look (no centring).
struct THtmlMenu
{
    quint32 Color = 0;
    quint8 Style = 0;
    quint8 Size = 0;
    QString FontName;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QList<THtmlMenuItem> Items;

    bool operator==(const THtmlMenu&) const = default;

    // Reading empties the items first and keeps those read whole.
    void ReadData(settings::ValueReader& reader);
    void WriteData(settings::ValueWriter& writer) const;
};

} // namespace html
