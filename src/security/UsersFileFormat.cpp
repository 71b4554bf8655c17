/*
 * Reads and writes the byte layout of the accounts file. A Cursor walks the bytes between the
 * list-begin and list-end tags and fails without moving when fewer bytes are left than asked for.
 * readAccount chains its reads, so the first shortfall ends parsing. Formatting writes the same
 * fields in the same order, passing each text through ScrambleBytes as reading does.
 */
#include "UsersFileFormat.h"

#include "settings/ScrambleKey.h"

namespace security {

namespace {

constexpr char listBegin = 1;
constexpr char listEnd = 0;
constexpr std::size_t shortStringLimit = 255;

class Cursor
{
public:
    explicit Cursor(std::string_view bytes) : m_bytes(bytes) {}

    std::size_t left() const { return m_bytes.size() - m_at; }
    bool take(std::size_t count, std::string_view& out)
    {
        // On failure, m_at is not advanced and out is left unchanged.
        if (left() < count)
            return false;
        out = m_bytes.substr(m_at, count);
        m_at += count;
        return true;
    }
    bool byte(std::uint8_t& out)
    {
        std::string_view one;
        if (!take(1, one))
            return false;
        out = static_cast<std::uint8_t>(one[0]);
        return true;
    }
    bool scrambledText(std::string& out)
    {
        std::uint8_t length = 0;
        std::string_view stored;
        if (!byte(length) || !take(length, stored))
            return false;
        out.assign(stored);
        // Applied to the copy in out, never to the input bytes.
        settings::ScrambleBytes(out.data(), out.size());
        return true;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

bool readAccount(Cursor& cursor, StoredAccount& account)
{
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    if (!cursor.byte(low) || !cursor.byte(high))
        return false;
    // Little-endian: bytes 0x2C, 0x01 give 0x012C = 300.
    account.number = static_cast<std::uint16_t>(low | (high << 8));
    return cursor.scrambledText(account.name) && cursor.scrambledText(account.userId) &&
           cursor.scrambledText(account.password) && cursor.scrambledText(account.dataDir) &&
           cursor.byte(account.status) && cursor.byte(account.access);
}

void appendScrambled(std::string& out, const std::string& text)
{
    // Cut before the length byte is written, since one byte holds at most 255: a 300-byte text
    // keeps its first 255 bytes.
    std::string stored = text.substr(0, shortStringLimit);
    settings::ScrambleBytes(stored.data(), stored.size());
    out += static_cast<char>(stored.size());
    out += stored;
}

} // namespace

std::optional<std::vector<StoredAccount>> ParseUsersFile(std::string_view bytes)
{
    // Both tags are checked, then stripped, so a 0 inside the body is never taken as the end.
    // "\x01\x00" parses as an empty list.
    if (bytes.size() < 2 || bytes.front() != listBegin || bytes.back() != listEnd)
        return std::nullopt;
    Cursor cursor(bytes.substr(1, bytes.size() - 2));
    std::vector<StoredAccount> accounts;
    // A leftover that is not a whole account, even a single extra byte, fails the whole file.
    while (cursor.left() > 0) {
        StoredAccount account;
        if (!readAccount(cursor, account))
            return std::nullopt;
        accounts.push_back(std::move(account));
    }
    return accounts;
}

std::string FormatUsersFile(const std::vector<StoredAccount>& accounts)
{
    std::string out(1, listBegin);
    for (const StoredAccount& account : accounts) {
        // Low byte first, matching readAccount: 300 is written as 0x2C, 0x01.
        out += static_cast<char>(account.number & 0xFF);
        out += static_cast<char>(account.number >> 8);
        appendScrambled(out, account.name);
        appendScrambled(out, account.userId);
        appendScrambled(out, account.password);
        appendScrambled(out, account.dataDir);
        out += static_cast<char>(account.status);
        out += static_cast<char>(account.access);
    }
    out += listEnd;
    return out;
}

} // namespace security
