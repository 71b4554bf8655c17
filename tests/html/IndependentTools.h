#pragma once

#include <QProcess>
#include <QStringList>

// The programs that check a written site from outside: linkchecker, tidy, Python's html5lib and
// ImageMagick's identify.
struct ToolRun
{
    int status = -1; // -1: it could not be started or did not end
    QString output;
};

inline ToolRun runTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs))
        return run;
    run.output = QString::fromUtf8(process.readAll());
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// linkchecker on the pages: status 0 when no link and no picture is broken.
inline ToolRun checkLinks(const QStringList& pages)
{
    QStringList arguments = {QStringLiteral("--no-status"), QStringLiteral("--no-warnings")};
    for (const QString& page : pages)
        arguments.append(QStringLiteral("file://") + page);
    return runTool(QStringLiteral("linkchecker"), arguments);
}

// tidy's verdict on one page: 0 clean, 1 warnings only, 2 errors.
inline ToolRun tidyErrors(const QString& page)
{
    return runTool(QStringLiteral("tidy"), {QStringLiteral("-errors"), QStringLiteral("-q"), page});
}

// The text of the pages as an HTML5 parser reads it, one line per page.
inline ToolRun parsedTexts(const QStringList& pages)
{
    const QString script =
        QStringLiteral("import sys, html5lib\n"
                       "for name in sys.argv[1:]:\n"
                       "    with open(name, 'rb') as f:\n"
                       "        tree = html5lib.parse(f, treebuilder='etree', namespaceHTMLElements=False)\n"
                       "    text = ' '.join(' '.join(tree.itertext()).split())\n"
                       "    sys.stdout.write(text + '\\n')\n");
    return runTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + pages);
}

// "width height" of a picture file as ImageMagick reads it.
inline QString pictureSize(const QString& path)
{
    return runTool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), path})
        .output.trimmed();
}
