#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace printing {

// A font as reports use it: face, points, style bits (TReportRec::FontStyleBit) and colour.
struct ReportFont
{
    QString name = QStringLiteral("Arial");
    double size = 10;
    quint8 style = 0;
    QRgb color = 0xff000000; // opaque black

    bool bold() const { return style & 1; }
    bool italic() const { return style & 2; }
    bool underline() const { return style & 4; }
    bool strikeOut() const { return style & 8; }
    void setStyleBit(quint8 bit, bool on) { style = on ? (style | bit) : (style & ~bit); }

    // The face at the given point size (the caller scales it for its device).
    QFont font(double pointSize) const;
    QFont font() const { return font(size); }

    bool operator==(const ReportFont&) const = default;
};

// A colour value of the definitions (0x00BBGGRR) as a colour, and back.
QRgb ColorOfValue(qint32 value);
qint32 ValueOfColor(QRgb color);

} // namespace printing
