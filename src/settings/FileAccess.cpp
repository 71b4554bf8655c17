/*
 * Helpers that the settings and store code share: finding a file in its folder without regard to
 * case, checking names read from files, reading a file whole, and converting between QString and
 * Windows-1252 bytes through the table engine's code page routines. LocateFile feeds
 * ReadWholeFile. FromCp1252 maps each byte to exactly one QChar, so the string's length equals the
 * byte count.
 */
#include "FileAccess.h"

#include "dbase/Codepage.h"
#include "dbase/Table.h"

#include <array>
#include <QFile>
#include <QFileInfo>

namespace settings {

QString LocateFile(const QString& path)
{
    const QFileInfo info(path);
    const std::string found = dbase::findFileNoCase(info.path().toStdString(), info.fileName().toStdString());
    // An empty result from the engine means no file of any case was found, so the path comes back
    // unchanged and a writer creates the file under the name it asked for.
    return found.empty() ? path : QString::fromStdString(found);
}

bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

std::optional<QByteArray> ReadWholeFile(const QString& path)
{
    QFile file(LocateFile(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    // A read error after a successful open also gives nullopt, never a partial content.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

QByteArray ToCp1252(const QString& text)
{
    const std::string bytes = dbase::utf8ToCp1252(text.toStdString());
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString FromCp1252(QByteArrayView bytes)
{
    // Byte by byte into the string: searches convert every text column of every record this way.
    QString text(bytes.size(), Qt::Uninitialized);
    // The loop below fills every slot, one QChar per byte, so nothing of the uninitialized string
    // is left unset.
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(dbase::cp1252Character(static_cast<unsigned char>(byte)));
    return text;
}

QString CharactersOutsideCp1252(const QString& text)
{
    // The 256 characters of the code page, all in the Basic Multilingual Plane.
    static const std::array<bool, 0x10000> held = [] {
        std::array<bool, 0x10000> made{};
        // Only the code points of the 256 bytes are marked; the table spans all 0x10000 values so
        // that any single QChar can index it.
        for (unsigned byte = 0; byte < 256; ++byte)
            made[dbase::cp1252Character(static_cast<unsigned char>(byte))] = true;
        return made;
    }();
    QString outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const QString character = pair ? text.mid(i, 2) : QString(c);
        if (pair)
            ++i;
        // A surrogate pair is always reported, since the table holds single BMP code units only;
        // contains() keeps each character once, so a pair that occurs twice adds its two halves
        // once.
        if ((pair || !held[c.unicode()]) && !outside.contains(character))
            outside += character;
    }
    return outside;
}

} // namespace settings
