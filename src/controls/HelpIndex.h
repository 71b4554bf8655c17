#pragma once

#include <QMap>
#include <QString>

// Where each help context is answered: the help pages mark the place with an element whose id is
// "context-<n>". The pages are the program folder's "help" folder; the contents page is "index.html".
namespace help {

inline const QString ContentsPage = QStringLiteral("index.html");

// Context number → "page.html#context-n", from every page of the folder (the first page wins when two
// mark the same context).
QMap<int, QString> ScanContexts(const QString& helpFolder);

} // namespace help
