/*
 * Maps a stored picture path to its name in the output folder and puts the file there. GIF and
 * JPEG files are copied through dbase::lzExpandCopy; other pictures are decoded by PictureFile and
 * saved in the chosen format. Prepare claims the target with the source's absolute path, so one
 * source can be prepared for several page levels. noteWritten is called only after a file was
 * actually created.
 */
#include "PagePictures.h"

#include "dbase/Table.h"
#include "OutputFolder.h"
#include "pictures/PictureFile.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace html::PagePictures {

namespace {

QString fileNamePart(const QString& storedPath)
{
    // When neither separator occurs, lastIndexOf gives -1 and mid(0) keeps the whole path;
    // "C:\pics/logo.bmp" gives "logo.bmp".
    const qsizetype slash =
        std::max(storedPath.lastIndexOf(QLatin1Char('/')), storedPath.lastIndexOf(QLatin1Char('\\')));
    return storedPath.mid(slash + 1);
}

bool keptAsItIs(const QString& name)
{
    const QString upper = name.toUpper();
    return upper.endsWith(QLatin1String(".GIF")) || upper.endsWith(QLatin1String(".JPG"));
}

} // namespace

QString OutputName(const QString& storedPath, int imageFormat)
{
    const QString name = fileNamePart(storedPath);
    if (keptAsItIs(name))
        return name;
    // Any format other than 1 gives ".gif". Everything from the first dot is cut, so
    // "logo.old.bmp" with format 1 becomes "logo.jpg".
    const QString extension = imageFormat == 1 ? QStringLiteral(".jpg") : QStringLiteral(".gif");
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + extension;
}

bool Prepare(const QString& storedPath, int imageFormat, OutputFolder& folder)
{
    if (storedPath.isEmpty())
        return true;
    const QFileInfo source(storedPath);
    if (!source.isFile())
        return false;
    // The picture is decoded even for files that are copied, so a file holding no picture fails
    // before anything is claimed or written.
    const QImage picture = pictures::PictureFile::read(storedPath);
    if (picture.isNull())
        return false;
    const QString target = folder.claim(OutputName(storedPath, imageFormat), source.absoluteFilePath());
    if (target.isEmpty())
        return false;
    if (!keptAsItIs(fileNamePart(storedPath))) {
        if (!pictures::PictureFile::write(picture, target))
            return false;
        folder.noteWritten(target);
        return true;
    }
    if (QFileInfo(target) == source)
        return true; // the collector's own file, already in the folder: not one the run wrote
    // A file compressed by the old LZ expander's counterpart comes out expanded.
    try {
        // A runtime_error from the copy turns into false, and the file is noted as written only
        // when the copy returned.
        dbase::lzExpandCopy(QFile::encodeName(storedPath).toStdString(),
                            QFile::encodeName(target).toStdString());
        folder.noteWritten(target);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace html::PagePictures
