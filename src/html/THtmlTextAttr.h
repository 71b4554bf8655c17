#pragma once

#include <QString>

namespace html {

class RawBlock;

// Colours as the project files keep them: red in the lowest byte, blue in the third; a value with the top
// byte set names a system colour.
namespace colors {
inline constexpr quint32 Black = 0;
inline constexpr quint32 Silver = 12632256;
inline constexpr quint32 Blue = 16711680;
inline constexpr quint32 Purple = 8388736;
inline constexpr quint32 Red = 255;
} // namespace colors

// How a text looks in the page: colour, heading style (0 "Normal", 1 to 6 "Heading 1" to "Heading 6"),
// font size (0 none, 1 to 7), face and emphasis. 266 bytes inside the raw blocks of the project files.
struct THtmlTextAttr
{
    static constexpr int BlockSize = 266;

    quint32 Color = colors::Black;
    quint8 Style = 0;
    quint8 Size = 0;
    QString FontName;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Centered = false;

    bool operator==(const THtmlTextAttr&) const = default;

    static THtmlTextAttr read(const RawBlock& block, int offset);
    void write(RawBlock& block, int offset) const;
};

} // namespace html
