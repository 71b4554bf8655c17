#pragma once

#include <QString>
#include <QStringList>

namespace html {

// The list of the files the page writer created or replaced in an output folder, kept in the folder
// itself, so that emptying a report folder takes away the site and nothing else: a folder the user typed
// may hold files of his own (it may even be his home folder).
namespace SiteFiles {

inline const QString ListName = QStringLiteral(".tessary-site-files");

// Adds the names to the folder's list; names whose files are gone drop out. False when the list cannot be
// written.
bool Record(const QString& folder, const QStringList& names);

// The listed files still in the folder (plain files, not links), in list order. Empty for a folder without
// a list; names with a path in them or otherwise unsafe are ignored.
QStringList Listed(const QString& folder);

// Deletes the listed files, then the list when all went. Returns the names that could not be deleted.
QStringList DeleteListed(const QString& folder);

// Whether the folder is one of the refused ones (the program and database folders), letter case aside and
// whichever way its path is written.
bool IsRefusedFolder(const QString& folder, const QStringList& refused);

} // namespace SiteFiles

} // namespace html
