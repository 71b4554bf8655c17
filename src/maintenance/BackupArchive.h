#pragma once

#include <QString>

namespace maintenance {

// A backup in one .zip file: the catalog's own files (record table, memo, index and lookup lists) side by
// side, readable by any tool once unpacked.

// Every file of folder into a new archive at path. The archive is written beside path under a temporary
// name and renamed over it only once complete, so an older archive of that name survives a failure.
// Throws std::runtime_error.
void WriteArchive(const QString& folder, const QString& path);
// The files of the archive at path into folder (made when missing). Names with a folder part are refused,
// so nothing is written outside folder. Throws std::runtime_error for a missing or damaged archive.
void ReadArchive(const QString& path, const QString& folder);

} // namespace maintenance
