#pragma once

#include "security/TUserList.h"
#include "settings/ScrambleKey.h"
#include "store/Session.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// An installation for one test: a program folder and a data root of their own with its public database
// folder, and the session of a run on them (security settings as given).
class Installation
{
public:
    explicit Installation(settings::ProgramSettings program = {})
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("program"));
        QDir(m_dir.path()).mkpath(QStringLiteral("root/DATA/BACKUP"));
        // A portable program folder: the program-level settings are kept in it.
        session.folders.program = m_dir.filePath(QStringLiteral("program"));
        session.folders.config = session.folders.program;
        session.folders.defaultDataRoot = session.folders.program;
        session.folders.dataRoot = m_dir.filePath(QStringLiteral("root"));
        session.folders.publicDatabase = session.folders.dataRoot + QStringLiteral("/DATA");
        session.folders.settings = session.folders.publicDatabase;
        session.folders.database = session.folders.publicDatabase;
        program.dataRoot = session.folders.dataRoot;
        session.program = program;
    }

    QString dataRoot() const { return session.folders.dataRoot; }
    QString programFolder() const { return session.folders.program; }
    QString inRoot(const QString& relative) const { return dataRoot() + QLatin1Char('/') + relative; }

    QByteArray read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    security::TUserList accounts() const
    {
        security::TUserList users;
        users.Load(dataRoot(), programFolder());
        return users;
    }

    store::Session session;

private:
    QTemporaryDir m_dir;
};

// A text as the older form stores it: each Windows-1252 byte combined with the key byte of its position.
inline QByteArray scrambled(const QByteArray& text)
{
    QByteArray bytes = text;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] =
            static_cast<char>(static_cast<quint8>(bytes[i]) ^ settings::ScrambleKey[std::size_t(i % 10)]);
    return bytes;
}

struct OldAccount
{
    quint16 number;
    QByteArray name, userId, password, dataDir;
    quint8 status = 0;
    quint8 access = 0;
};

// "users.lst" byte by byte as a copy of the program from before passwords were hashed writes it.
inline QByteArray oldUsersFile(const QList<OldAccount>& accounts)
{
    QByteArray bytes(1, '\x01');
    const auto text = [&](const QByteArray& value) {
        bytes.append(static_cast<char>(value.size()));
        bytes.append(scrambled(value));
    };
    for (const OldAccount& account : accounts) {
        bytes.append(static_cast<char>(account.number & 0xFF));
        bytes.append(static_cast<char>(account.number >> 8));
        text(account.name);
        text(account.userId);
        text(account.password);
        text(account.dataDir);
        bytes.append(static_cast<char>(account.status));
        bytes.append(static_cast<char>(account.access));
    }
    bytes.append('\0');
    return bytes;
}
