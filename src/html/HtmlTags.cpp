#include "HtmlTags.h"

#include <algorithm>
#include <array>

namespace html::tags {

namespace {

QString onOff(bool on, const char* text)
{
    return on ? QString::fromLatin1(text) : QString();
}

// The usual colours of the system colour numbers (the low byte of a colour whose top byte is set), as
// 0xRRGGBB.
constexpr std::array<quint32, 31> systemColors = {
    0xC0C0C0, // scroll bar
    0x008080, // desktop
    0x000080, // active caption
    0x808080, // inactive caption
    0xC0C0C0, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC0C0C0, // active border
    0xC0C0C0, // inactive border
    0x808080, // application workspace
    0x000080, // highlight
    0xFFFFFF, // highlight text
    0xC0C0C0, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xC0C0C0, // inactive caption text
    0xFFFFFF, // button highlight
    0x000000, // 3D dark shadow
    0xDFDFDF, // 3D light
    0x000000, // info text
    0xFFFFE1, // info background
    0xB5B5B5, // (unused)
    0x0000FF, // hot light
    0x1084D0, // gradient active caption
    0xB5B5B5, // gradient inactive caption
    0x000080, // menu highlight
    0xC0C0C0, // menu bar
};

} // namespace

QString BoldStart(bool on)
{
    return onOff(on, "<B>");
}
QString BoldEnd(bool on)
{
    return onOff(on, "</B>");
}
QString ItalicStart(bool on)
{
    return onOff(on, "<I>");
}
QString ItalicEnd(bool on)
{
    return onOff(on, "</I>");
}
QString UnderlineStart(bool on)
{
    return onOff(on, "<U>");
}
QString UnderlineEnd(bool on)
{
    return onOff(on, "</U>");
}
QString CenterStart(bool on)
{
    return onOff(on, "<CENTER>");
}
QString CenterEnd(bool on)
{
    return onOff(on, "</CENTER>");
}

QString HeadingStart(int level, bool centred)
{
    if (level < 1 || level > 6)
        return {};
    return QStringLiteral("<H%1%2>").arg(level).arg(centred ? QStringLiteral(" ALIGN=CENTER") : QString());
}

QString HeadingEnd(int level)
{
    if (level < 1 || level > 6)
        return {};
    return QStringLiteral("</H%1>").arg(level);
}

QString ColorText(quint32 color)
{
    quint32 red = color & 0xFF;
    quint32 green = (color >> 8) & 0xFF;
    quint32 blue = (color >> 16) & 0xFF;
    if ((color >> 24) != 0) {
        const quint32 index = color & 0xFF;
        const quint32 rgb = index < systemColors.size() ? systemColors[index] : 0;
        red = (rgb >> 16) & 0xFF;
        green = (rgb >> 8) & 0xFF;
        blue = rgb & 0xFF;
    }
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString FullFontTag(quint32 color, int size, const QString& face)
{
    QString tag = QStringLiteral("<FONT COLOR=\"") + ColorText(color) + QLatin1Char('"');
    if (!face.isEmpty())
        tag += QStringLiteral(" FACE=\"") + AttributeValue(face) + QLatin1Char('"');
    if (size > 0)
        tag += QStringLiteral(" SIZE=\"") + QString::number(size) + QLatin1Char('"');
    return tag + QLatin1Char('>');
}

QString ShortFontTag(quint32 color, int size)
{
    if (size > 0)
        return QStringLiteral("<FONT COLOR=\"") + ColorText(color) + QStringLiteral("\" SIZE=") +
               QString::number(size) + QLatin1Char('>');
    return ColorFontTag(color);
}

QString ColorFontTag(quint32 color)
{
    return QStringLiteral("<FONT COLOR=\"") + ColorText(color) + QStringLiteral("\">");
}

QString ColorAttribute(quint32 color)
{
    return QStringLiteral(" BGCOLOR=\"") + ColorText(color) + QLatin1Char('"');
}

QString Escaped(const QString& text)
{
    const auto special = [](QChar c) { return c == u'&' || c == u'<' || c == u'>' || c == u'"'; };
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString AttributeValue(const QString& text)
{
    return QString(text).replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

} // namespace html::tags
