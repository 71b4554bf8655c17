#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace settings {

// The fixed key of the scrambled texts in the settings files and the accounts file. Changing a byte here
// makes every stored folder, and every password an older copy stored, unreadable. Every byte lies between
// 1 and 31, so a scrambled printable text has no zero byte. Free of Qt: readers that need no Qt use it too.
inline constexpr std::array<std::uint8_t, 10> ScrambleKey = {0x13, 0x07, 0x1D, 0x02, 0x19,
                                                             0x0B, 0x11, 0x05, 0x1F, 0x0E};

// Combines each byte with the key byte of its position, the key repeating every 10 bytes; applying it
// twice gives the bytes back.
inline void ScrambleBytes(char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] =
            static_cast<char>(static_cast<std::uint8_t>(bytes[i]) ^ ScrambleKey[i % ScrambleKey.size()]);
}

} // namespace settings
