#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QProcess>
#include <QStringList>

// How a program a test ran ended (-1 when it crashed), and what it printed.
struct ProgramRun
{
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end, with the bytes a script would pipe into it.
inline ProgramRun runProgram(const QString& program, const QStringList& arguments,
                             const QByteArray& input = {}, const QString& workingFolder = {})
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(300000))
        << program.toStdString() << " " << arguments.join(' ').toStdString();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

inline const QString cliProgram = QStringLiteral(TESSARY_PROGRAM_DIR "/tessary-cli");
