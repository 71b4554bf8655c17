#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace settings {

// Settings files are named without regard to case (they may come from a system that ignores it), so every
// file is looked up in its folder by the table engine's case-blind comparison of names. Paths use "/".

// path itself, or the path of the file beside it whose name differs only in case. Writers use it too, so
// that rewriting a file never leaves a second one of another case beside it.
QString LocateFile(const QString& path);

// A name of a file in one folder: not empty, not "." or "..", without "/" or "\\". Names read from files
// must be one before they are put beside a folder.
bool IsPlainFileName(const QString& name);

// The whole content of the file, looked up without case; empty when it cannot be opened or read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

// Text on disk is Windows-1252; every one of its 256 byte values survives the trip through QString.
// ToCp1252 writes "?" for a character Windows-1252 lacks: whoever takes text from the user asks first.
QByteArray ToCp1252(const QString& text);
QString FromCp1252(QByteArrayView bytes);
// The characters of the text that Windows-1252 cannot hold, each once, in the order they first occur (a
// character outside the Basic Multilingual Plane as its two halves together); empty when there are none.
QString CharactersOutsideCp1252(const QString& text);

} // namespace settings
