// Arbitrary bytes as the accounts file "users.lst": read without a fault, and whatever reads as accounts is
// written back to the very same bytes.
#include "security/UsersFileFormat.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto accounts = security::ParseUsersFile(bytes);
    if (accounts && security::FormatUsersFile(*accounts) != bytes)
        std::abort();
    return 0;
}
