/*
 * Makes and checks Argon2id password hashes with libsodium, while still accepting the older stored
 * form. HashPassword and PasswordMatches both call initialiseLibrary before using the library.
 * PasswordMatches refuses a stored hash whose named cost is out of bounds before verifying it, and
 * SealPassword turns any stored form into one fit to write.
 */
#include "PasswordHash.h"

#include <QRegularExpression>
#include <sodium.h>

namespace security {

namespace {

const QString hashPrefix = QStringLiteral("$argon2id$");

void initialiseLibrary()
{
    // sodium_init runs once per process; if it failed, every later call throws again without
    // retrying.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw PasswordHashError("the password library could not be initialised");
}

// A stored hash names its own cost. Someone who can write the shared folder could name a cost that keeps
// the log-in busy for hours: costs above the library's highest preset are refused.
bool costWithinBounds(const QString& stored)
{
    static const QRegularExpression parameters(
        QStringLiteral("^\\$argon2id\\$v=19\\$m=(\\d{1,10}),t=(\\d{1,10}),p=1\\$"));
    const QRegularExpressionMatch match = parameters.match(stored);
    if (!match.hasMatch())
        return false;
    const unsigned long long memoryKiB = match.captured(1).toULongLong();
    const unsigned long long passes = match.captured(2).toULongLong();
    return memoryKiB * 1024 <= crypto_pwhash_MEMLIMIT_SENSITIVE && passes <= crypto_pwhash_OPSLIMIT_SENSITIVE;
}

} // namespace

QString HashPassword(const QString& password)
{
    // Returning before the library is initialised means an empty password never needs the library.
    if (password.isEmpty())
        return {};
    initialiseLibrary();
    const QByteArray bytes = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The interactive preset is below the sensitive one, so hashes made here pass
    // costWithinBounds.
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw PasswordHashError("not enough memory to make a password hash");
    // The library writes a NUL-terminated ASCII string into hash.
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(hashPrefix);
}

bool PasswordMatches(const QString& stored, const QString& typed)
{
    if (!IsPasswordHash(stored))
        return stored == typed;
    if (!costWithinBounds(stored))
        return false;
    initialiseLibrary();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

QString SealPassword(const QString& stored)
{
    return IsPasswordHash(stored) ? stored : HashPassword(stored);
}

} // namespace security
