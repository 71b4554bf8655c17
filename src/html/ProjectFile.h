#pragma once

#include <functional>
#include <QString>

namespace settings {
class ValueReader;
class ValueWriter;
} // namespace settings

namespace html {

// The frame of both project files: the signature "@x9*3^" as a short string, a version byte, then the
// content.
namespace ProjectFile {

inline const QString Signature = QStringLiteral("@x9*3^");
constexpr quint8 Version = 1;

// The path of a bare file name in the folder; empty for a name with a path in it.
QString PathIn(const QString& folder, const QString& fileName);

// False when the file cannot be opened or does not begin with the signature (then read is not called),
// and when read meets the end or damage part-way.
bool Load(const QString& path, const std::function<void(settings::ValueReader&)>& read);
bool Save(const QString& path, const std::function<void(settings::ValueWriter&)>& write);

} // namespace ProjectFile

} // namespace html
