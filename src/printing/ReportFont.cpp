#include "ReportFont.h"

namespace printing {

QFont ReportFont::font(double pointSize) const
{
    QFont face(name);
    face.setPointSizeF(pointSize);
    face.setBold(bold());
    face.setItalic(italic());
    face.setUnderline(underline());
    face.setStrikeOut(strikeOut());
    // Glyphs keep their outline sizes on every device, and stand at their plain advances (no kerning, no
    // ligatures): a line measured once is as wide on every page and device, and measuring costs little.
    face.setHintingPreference(QFont::PreferNoHinting);
    face.setStyleStrategy(QFont::PreferNoShaping);
    return face;
}

QRgb ColorOfValue(qint32 value)
{
    const auto v = static_cast<quint32>(value);
    return qRgb(static_cast<int>(v & 0xff), static_cast<int>((v >> 8) & 0xff),
                static_cast<int>((v >> 16) & 0xff));
}

qint32 ValueOfColor(QRgb color)
{
    return static_cast<qint32>(static_cast<quint32>(qRed(color)) | static_cast<quint32>(qGreen(color)) << 8 |
                               static_cast<quint32>(qBlue(color)) << 16);
}

} // namespace printing
