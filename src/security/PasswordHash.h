#pragma once

#include <QString>
#include <stdexcept>

namespace security {

// Passwords are stored as a salted Argon2id hash in the text form of libsodium ("$argon2id$..."): the
// accounts file and the settings files lie in a folder others can read. Files of older copies hold the
// password itself, only scrambled; such a stored form is still accepted and sealed the next time it is
// written. An empty password stays empty: there is nothing to hide, and it means "no password".

// The hash could not be made (the library ran out of memory).
class PasswordHashError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A new hash of the password (a new salt each time); empty for an empty password. Throws PasswordHashError.
QString HashPassword(const QString& password);
// Whether a stored password is a hash rather than the older, scrambled-only form.
bool IsPasswordHash(const QString& stored);
// Whether the typed password is the stored one: a hash is verified by the library, the older form compared
// exactly.
bool PasswordMatches(const QString& stored, const QString& typed);
// The form to write: a hash of an older stored form; a hash or an empty password as it is. Throws
// PasswordHashError.
QString SealPassword(const QString& stored);

} // namespace security
