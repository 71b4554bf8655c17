#pragma once

#include "dbase/Table.h"
#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "store/ColumnValues.h"
#include "store/DatabaseFolder.h"
#include "store/FileNames.h"
#include "store/ProgramFolders.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program as a user has it: the built executable beside the template tables in a folder of its own,
// its settings and data in XDG folders that belong to the test.
class Installation
{
public:
    Installation()
    {
        const QString executable = m_program.file(QStringLiteral("tessary"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(TESSARY_PROGRAM_DIR "/tessary"), executable));
        QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
    }

    QString program() const { return m_program.path(); }
    QString executable() const { return m_program.file(QStringLiteral("tessary")); }
    QString home() const { return m_home.path(); }
    QString config() const { return m_home.filePath(QStringLiteral("config/stamp-tessary")); }
    QString dataRoot() const { return m_home.filePath(QStringLiteral("data/stamp-tessary")); }
    QString data() const { return dataRoot() + QStringLiteral("/DATA"); }
    QString data(const QString& name) const { return data() + QLatin1Char('/') + name; }
    store::ProgramFolders folders() const { return {program(), config(), dataRoot(), false}; }

    // A session on the public database folder, for putting a catalog in place the way the program does.
    store::Session session() const
    {
        store::Session session;
        store::LoadInstallation(session, folders());
        QDir().mkpath(data() + QStringLiteral("/BACKUP"));
        return session;
    }

    // Stamps "Stamp 1" ... "Stamp n" in the table, numbered as the program numbers them.
    void seedStamps(int count, const QString& tableFileName = QStringLiteral("data.dbf")) const
    {
        store::Session run = session();
        run.tableFileName = tableFileName;
        ScriptedPrompts prompts;
        store::DatabaseFolder database(run, prompts);
        ASSERT_TRUE(database.OpenDatabase()) << prompts.messages.join("\n").toStdString();
        dbase::Table& table = database.browseTable();
        for (int i = 1; i <= count; ++i) {
            table.append();
            store::setColumnText(table, store::FirstFieldOffset, QStringLiteral("Stamp %1").arg(i));
            table.post();
        }
    }

    // Field 1 of every record, in record order, read by a table object of the test's own.
    QStringList descriptions(const QString& tableFileName = QStringLiteral("data.dbf")) const
    {
        dbase::Table table;
        table.open(store::localPath(data()), store::localPath(tableFileName));
        QStringList texts;
        for (; !table.eof(); table.next())
            texts.append(store::columnText(table, store::FirstFieldOffset));
        return texts;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        // Every message the program shows is told on its standard error as well.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tessary.messages.info=true"));
        return environment;
    }

private:
    ProgramFolder m_program;
    QTemporaryDir m_home;
};

// One run of the real program, watched from outside: what it says, and how it ends. The harness has its
// timeouts; a run that does not end in time is a hang and fails the test.
class ProgramProcess
{
public:
    static constexpr int patience = 30000; // ms

    explicit ProgramProcess(const Installation& installation, const QString& executable = {})
    {
        m_process.setProcessEnvironment(installation.environment());
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start(executable.isEmpty() ? installation.executable() : executable, {});
        EXPECT_TRUE(m_process.waitForStarted());
    }

    ~ProgramProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits, reading what the program says, until the condition holds; false when it never did.
    bool waitFor(const std::function<bool()>& condition, int milliseconds = patience)
    {
        const QDeadlineTimer deadline(milliseconds);
        while (!condition()) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return condition();
            m_process.waitForReadyRead(50);
            readOutput();
        }
        return true;
    }

    bool waitForMessage(const QString& part, int milliseconds = patience)
    {
        return waitFor([&] { return !messages().filter(part).isEmpty(); }, milliseconds);
    }

    // The texts of the message boxes the program showed so far, one per box.
    QStringList messages()
    {
        readOutput();
        QStringList texts;
        static const QString mark = QStringLiteral("tessary.messages: ");
        for (const QString& part : m_errors.split(mark).mid(1))
            texts.append(part.trimmed());
        return texts;
    }

    // Ends the run as the end of a session does, once more while a window still asks something. Fails the
    // test when the program does not end in time or ends other than normally.
    void end()
    {
        const QDeadlineTimer deadline(patience);
        while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM);
            m_process.waitForFinished(2000);
        }
        readOutput();
        ASSERT_EQ(m_process.state(), QProcess::NotRunning) << "the program hangs";
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit) << m_errors.toStdString();
        EXPECT_EQ(m_process.exitCode(), 0) << m_errors.toStdString();
    }

    // The run ends the way a crash or a power cut ends it.
    void crash()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QString errors()
    {
        readOutput();
        return m_errors;
    }

private:
    void readOutput() { m_errors += QString::fromLocal8Bit(m_process.readAllStandardError()); }

    QProcess m_process;
    QString m_errors;
};
