/*
 * Implements exact signed decimal numbers for key expressions as a sign, an unsigned 128-bit
 * magnitude and a count of decimal places, so 12.50 is magnitude 1250 with 2 decimals. Addition
 * first scales both operands to the larger decimal count, then adds or subtracts magnitudes by
 * sign; results of more than 36 digits throw Overflow. parse reads the text fields store, and
 * format writes a value rounded half away from zero to a chosen number of decimals. parse,
 * negation and addition all turn a zero result into a non-negative one.
 */
#include "ExpressionDecimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace dbase {

namespace {

// With 36 digits there is room to spare in 128 bits (2^128 is about 3.4 × 10^38), so a sum of two
// 36-digit magnitudes cannot wrap before operator+ checks it.
constexpr int maxDigits = 36;

// Keys of whole tables evaluate these many times: the powers are looked up, not multiplied out.
__extension__ typedef unsigned __int128 Wide;
// Entry i holds 10^i, for i from 0 to 36, computed at compile time.
constexpr std::array<Wide, maxDigits + 1> powers = [] {
    std::array<Wide, maxDigits + 1> table{};
    Wide power = 1;
    for (Wide& entry : table) {
        entry = power;
        power *= 10;
    }
    return table;
}();

} // namespace

ExpressionDecimal::Magnitude ExpressionDecimal::powerOfTen(int exponent)
{
    if (exponent >= 0 && exponent <= maxDigits)
        return powers[static_cast<std::size_t>(exponent)];
    // Exponents outside the table are multiplied out; a negative exponent yields 1.
    Magnitude result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// Multiplies by 10^exponent, refusing results of more than maxDigits digits.
ExpressionDecimal::Magnitude ExpressionDecimal::checkedScale(Magnitude magnitude, int exponent)
{
    // A magnitude at or above 10^35 already has 36 digits, so one more factor of ten would make
    // 37. An exponent of 0 or less returns the magnitude unchanged.
    const Magnitude limit = powerOfTen(maxDigits - 1);
    for (int i = 0; i < exponent; ++i) {
        if (magnitude >= limit)
            throw Overflow("the number has more than 36 digits");
        magnitude *= 10;
    }
    return magnitude;
}

std::string ExpressionDecimal::digitsOf(Magnitude magnitude)
{
    // Values that fit in 64 bits, at most 20 digits, go through std::to_chars into the 24-byte
    // buffer; larger ones are taken digit by digit from the right and then reversed. A zero
    // magnitude takes the fast path and yields "0".
    if (magnitude <= std::numeric_limits<std::uint64_t>::max()) {
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, static_cast<std::uint64_t>(magnitude)).ptr;
        return std::string(text, end);
    }
    std::string digits;
    while (magnitude != 0) {
        digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

ExpressionDecimal ExpressionDecimal::fromInteger(std::int64_t value)
{
    ExpressionDecimal result;
    // Example: for INT64_MIN the cast gives 2^63, and 0 minus that wraps to 2^63 again, the
    // correct magnitude.
    result.negative_ = value < 0;
    // Negating in unsigned arithmetic keeps the most negative value well defined.
    const auto absolute =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    result.magnitude_ = absolute;
    return result;
}

std::optional<ExpressionDecimal> ExpressionDecimal::parse(std::string_view text)
{
    // The parser accepts blanks, an optional sign, digits with at most one point, then blanks. For
    // example, "  -12.50 " gives magnitude 1250 with 2 decimals, negative. A blank field, a lone
    // "." or a tail such as "1.2.3" yields nullopt.
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    skipBlanks();
    ExpressionDecimal result;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        result.negative_ = text[pos] == '-';
        ++pos;
    }
    bool sawDigit = false;
    bool inFraction = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        sawDigit = true;
        if (inFraction) {
            // Fraction digits past maxDecimals are dropped, not rounded: they neither count as
            // decimals nor enter the magnitude.
            if (result.decimals_ == maxDecimals)
                continue;
            ++result.decimals_;
        }
        // A 37th significant digit is refused; leading zeros keep the magnitude at 0 and pass.
        if (result.magnitude_ >= powerOfTen(maxDigits - 1))
            return std::nullopt;
        result.magnitude_ = result.magnitude_ * 10 + static_cast<unsigned>(c - '0');
    }
    if (!sawDigit)
        return std::nullopt;
    skipBlanks();
    if (pos != text.size())
        return std::nullopt;
    // "-0" and "-0.00" parse as plain zero, so the sign never tells equal values apart.
    if (result.magnitude_ == 0)
        result.negative_ = false;
    return result;
}

ExpressionDecimal ExpressionDecimal::withDecimals(int decimals) const
{
    ExpressionDecimal result = *this;
    // Scaling up keeps the value: 1.5 (15, 1 decimal) taken to 3 decimals becomes 1500.
    result.magnitude_ = checkedScale(magnitude_, decimals - decimals_);
    result.decimals_ = decimals;
    return result;
}

ExpressionDecimal ExpressionDecimal::operator-() const
{
    ExpressionDecimal result = *this;
    result.negative_ = magnitude_ != 0 && !negative_;
    return result;
}

ExpressionDecimal ExpressionDecimal::operator+(const ExpressionDecimal& other) const
{
    // Example: 1.5 + -0.25 scales to 150 and -25. The signs differ and 150 ≥ 25, so the result is
    // 125 with 2 decimals and the sign of the larger operand: 1.25.
    const int decimals = std::max(decimals_, other.decimals_);
    const ExpressionDecimal a = withDecimals(decimals);
    const ExpressionDecimal b = other.withDecimals(decimals);
    ExpressionDecimal result;
    result.decimals_ = decimals;
    if (a.negative_ == b.negative_) {
        result.magnitude_ = a.magnitude_ + b.magnitude_;
        // A difference of magnitudes cannot grow, so only the same-sign sum is checked against 36
        // digits.
        if (result.magnitude_ >= powerOfTen(maxDigits))
            throw Overflow("the number has more than 36 digits");
        result.negative_ = a.negative_;
    } else if (a.magnitude_ >= b.magnitude_) {
        result.magnitude_ = a.magnitude_ - b.magnitude_;
        result.negative_ = a.negative_;
    } else {
        result.magnitude_ = b.magnitude_ - a.magnitude_;
        result.negative_ = b.negative_;
    }
    if (result.magnitude_ == 0)
        result.negative_ = false;
    return result;
}

ExpressionDecimal ExpressionDecimal::operator-(const ExpressionDecimal& other) const
{
    // Subtraction is addition of the negation, so it shares the scaling and the overflow check.
    return *this + -other;
}

bool ExpressionDecimal::isInteger() const
{
    // A value is whole when its digits below the point are all zero: 3.00 (300, 2 decimals) is
    // whole, 3.05 is not.
    return magnitude_ % powerOfTen(decimals_) == 0;
}

std::optional<std::int64_t> ExpressionDecimal::toInteger() const
{
    if (!isInteger())
        return std::nullopt;
    const Magnitude whole = magnitude_ / powerOfTen(decimals_);
    if (whole > static_cast<Magnitude>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(whole);
    // value is at most INT64_MAX here, so negating it cannot overflow.
    return negative_ ? -value : value;
}

std::int64_t ExpressionDecimal::truncated() const
{
    // Truncates toward zero for either sign: 1.9 gives 1 and -1.9 gives -1.
    const Magnitude whole = magnitude_ / powerOfTen(decimals_);
    if (whole > static_cast<Magnitude>(std::numeric_limits<std::int64_t>::max()))
        throw Overflow("the number is too large");
    const auto value = static_cast<std::int64_t>(whole);
    return negative_ ? -value : value;
}

std::string ExpressionDecimal::format(int decimals) const
{
    decimals = std::clamp(decimals, 0, maxDecimals);
    std::string digits;
    // With fewer decimals than stored, the magnitude is divided and rounded half up, and the sign
    // is added later, which makes the rounding half away from zero. For example, 12.345 (12345, 3
    // decimals) at 2 decimals gives 1234 remainder 5; since 5 × 2 ≥ 10 it becomes 1235, "12.35".
    // -12.345 gives "-12.35".
    if (decimals < decimals_) {
        const Magnitude divisor = powerOfTen(decimals_ - decimals);
        Magnitude rounded = magnitude_ / divisor;
        if ((magnitude_ % divisor) * 2 >= divisor)
            ++rounded;
        digits = digitsOf(rounded);
    } else {
        digits = digitsOf(magnitude_);
        if (magnitude_ != 0)
            digits.append(static_cast<std::size_t>(decimals - decimals_), '0');
        else
            digits.assign(static_cast<std::size_t>(decimals) + 1, '0');
    }
    // Tested after rounding, so -0.4 formatted with 0 decimals becomes "0", not "-0".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (decimals > 0) {
        const auto fraction = static_cast<std::size_t>(decimals);
        // Short digit strings are padded so that a digit comes before the point: 0.05 (5, 2
        // decimals) becomes "005", then "0.05".
        if (digits.size() <= fraction)
            digits.insert(0, fraction + 1 - digits.size(), '0');
        digits.insert(digits.size() - fraction, 1, '.');
    }
    if (negative_ && !zero)
        digits.insert(0, 1, '-');
    return digits;
}

} // namespace dbase
