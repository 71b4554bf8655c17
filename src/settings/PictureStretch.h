#pragma once

#include <QMap>
#include <QString>

namespace settings {

// "stretch.dat" of the settings folder: whether each picture field fits its picture into its box (Auto
// Stretch), one line "<field number>=<0 or 1>" per picture field. Fields the file does not name keep the
// form's choice; lines that are not of that form are skipped.
QMap<int, bool> LoadPictureStretch(const QString& settingsFolder);
// False when the file cannot be written (the old one then stays).
bool SavePictureStretch(const QString& settingsFolder, const QMap<int, bool>& stretch);

} // namespace settings
