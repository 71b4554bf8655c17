#pragma once

#include <QString>

namespace security {

// One user account of a shared data root.
struct TUserRec
{
    static constexpr quint8 StatusActive = 0;
    static constexpr quint8 StatusNotActive = 1;
    static constexpr quint8 AccessReadWrite = 0;
    static constexpr quint8 AccessReadOnly = 1;
    static constexpr quint8 AccessNone = 2;
    // As long as the account window lets them be.
    static constexpr int NameLength = 40;
    static constexpr int UserIdLength = 10;

    quint16 Number = 0;
    QString Name;
    QString UserID;
    // As stored: a hash, the password of an older file, or, until the list is saved, a new password.
    QString Password;
    QString DataDir; // the private folder's name in the data root, "data" and the number in 4 digits
    quint8 Status = StatusActive;
    quint8 Access = AccessReadWrite;

    // A status other than the two known ones, only found in a damaged or foreign file, is not active.
    bool isActive() const { return Status == StatusActive; }
    // 1 read and write, 2 read only, 3 none; an unknown right gives none.
    int accessLevel() const { return Access <= AccessNone ? Access + 1 : 3; }

    bool operator==(const TUserRec&) const = default;
};

} // namespace security
