/*
 * Writes today's local date and reads stored dates in the header's three-byte year, month and day
 * form.
 */
#include "MdxFormat.h"

#include <ctime>

namespace dbase::mdx {

void putToday(std::uint8_t* p)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    p[0] = static_cast<std::uint8_t>(local.tm_year); // years since 1900, as dBASE counts them
    p[1] = static_cast<std::uint8_t>(local.tm_mon + 1);
    p[2] = static_cast<std::uint8_t>(local.tm_mday);
}

std::tuple<int, int, int> getDate(const std::uint8_t* p)
{
    // Example: 5 gives 2005, 95 gives 1995, and 124 (written for 2024) gives 2024.
    return {p[0] < 80 ? 2000 + p[0] : 1900 + p[0], p[1], p[2]};
}

} // namespace dbase::mdx
