#pragma once

#include "TUserRec.h"

#include <QString>

namespace security {

class TUserList;

// The private folder of an account: its DataDir in the data root, looked up without case. A DataDir that
// is not a plain folder name, or that names the public database folder "DATA", is not used (only a
// damaged or tampered file holds one): the account's default folder name stands in for it.
QString UserFolderName(const TUserRec& user);
QString UserFolder(const QString& dataRoot, const TUserRec& user);

// Creates the private folder and its "BACKUP" folder; false when they cannot be had.
bool CreateUserFolders(const QString& dataRoot, const TUserRec& user);
// Deletes the files of the private folder and of its "BACKUP" folder, then both folders; failures are
// ignored. A folder that another account of the list also uses is left alone.
void RemoveUserFolders(const QString& dataRoot, const TUserRec& user, const TUserList& others);

} // namespace security
