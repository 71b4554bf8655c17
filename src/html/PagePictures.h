#pragma once

#include <QString>

namespace html {

class OutputFolder;

// The pictures named in the page settings (backgrounds, menu items, headers, footers), as the pages
// reference them and as they are put into the output folder.
namespace PagePictures {

// The file-name part of the stored path ("/" and "\" both separate folders); a name whose extension is
// neither ".gif" nor ".jpg" (letter case aside) gets ".gif" (imageFormat 0) or ".jpg" (1) in place of
// everything from its first ".", or after it when it has none.
QString OutputName(const QString& storedPath, int imageFormat);

// Puts the picture into the output folder: GIF and JPEG files are copied under their own name, others
// loaded and saved under their output name. True for an empty path; false when the file is missing,
// holds no picture, its output name is refused, or it cannot be written.
bool Prepare(const QString& storedPath, int imageFormat, OutputFolder& folder);

} // namespace PagePictures

} // namespace html
