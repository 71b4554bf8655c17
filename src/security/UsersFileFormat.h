#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace security {

// One account as the accounts file "users.lst" holds it. Texts are Windows-1252 bytes, already unscrambled.
struct StoredAccount
{
    std::uint16_t number = 0;
    std::string name;
    std::string userId;
    std::string password;
    std::string dataDir;
    std::uint8_t status = 0;
    std::uint8_t access = 0;

    bool operator==(const StoredAccount&) const = default;
};

// The bytes of "users.lst": the list-begin tag 1; per account the number as 2 little-endian bytes, the
// name, user ID, password and data folder as scrambled short strings (a length byte, then the bytes), the
// status byte and the access byte; the list-end tag 0.
//
// An account number whose low byte is 0 looks like the list-end tag where the next account starts; the end
// is the 0 that is the file's last byte. Anything that is not one whole list (cut short, bytes after its
// end) gives nothing: accounts of a damaged file are not trusted one by one. Free of Qt, so that it can be
// fuzzed with the engine.
std::optional<std::vector<StoredAccount>> ParseUsersFile(std::string_view bytes);
// Texts longer than 255 bytes are cut to 255.
std::string FormatUsersFile(const std::vector<StoredAccount>& accounts);

} // namespace security
