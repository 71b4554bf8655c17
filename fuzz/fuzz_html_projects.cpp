// Arbitrary bytes as "html1.dat" and as "htmls1.dat": both readers must stop at the data's end or its
// damage without reading past it.
#include "html/THtmlData.h"
#include "html/THtmlList.h"

#include <cstdint>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString folder =
        QDir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
            .filePath(QStringLiteral("fuzz_html_%1").arg(QCoreApplication::applicationPid()));
    static const bool made = QDir().mkpath(folder);
    if (!made)
        return 0;
    // A new file each time: rewriting one in place makes some file systems flush it.
    const QString path = folder + QStringLiteral("/project.dat");
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    html::THtmlData project;
    project.LoadFromFile(folder, QStringLiteral("project.dat"));
    html::THtmlList list;
    list.LoadFromFile(folder, QStringLiteral("project.dat"));
    return 0;
}
