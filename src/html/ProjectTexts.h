#pragma once

#include "THtmlData.h"

#include <QStringList>

namespace html {

// Every text of a project or of one page level that the project files keep (names, folders, titles,
// faces, menu items, header and footer lines, meta texts): what the windows check against the files'
// code page before they store what was typed.
QStringList ProjectTexts(const THtmlData& project);
QStringList PageTexts(const TPageData& page);

} // namespace html
