/*
 * Puts the common frame around both project files. Save writes the signature and Version before
 * the caller's content and commits only after the callback returns. Load checks the signature,
 * reads past the version byte, then hands the reader to the callback. A StreamError from either
 * side becomes false.
 */
#include "ProjectFile.h"

#include "ProjectStream.h"
#include "settings/StreamError.h"
#include "settings/ValueReader.h"
#include "settings/ValueWriter.h"

namespace html::ProjectFile {

QString PathIn(const QString& folder, const QString& fileName)
{
    // Only bare names pass; "." and ".." are refused because they name the folder or its parent.
    // PathIn("/x", "a.prj") gives "/x/a.prj".
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName == QLatin1String("..") || fileName == QLatin1String("."))
        return {};
    return folder + QLatin1Char('/') + fileName;
}

bool Load(const QString& path, const std::function<void(settings::ValueReader&)>& read)
{
    if (path.isEmpty())
        return false;
    try {
        settings::ValueReader reader(path);
        if (reader.ReadShortString() != Signature)
            return false;
        // The byte is read only to move past it.
        ReadRawByte(reader); // the version: every version so far has this layout
        read(reader);
        return true;
    } catch (const settings::StreamError&) {
        return false;
    }
}

bool Save(const QString& path, const std::function<void(settings::ValueWriter&)>& write)
{
    if (path.isEmpty())
        return false;
    try {
        settings::ValueWriter writer(path);
        writer.WriteShortString(Signature);
        WriteRawByte(writer, Version);
        write(writer);
        // Commit comes after the content, so an exception from write skips it.
        writer.Commit();
        return true;
    } catch (const settings::StreamError&) {
        return false;
    }
}

} // namespace html::ProjectFile
