/*
 * Gives one test a fresh temporary program folder that starts with the template tables, indexes,
 * settings and hints the build left in TESSARY_PROGRAM_DIR. The test can then read and write files
 * in it by relative path.
 */
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh program folder with the template tables, label stock files and tips the build wrote, for one test.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        const QDir built(QStringLiteral(TESSARY_PROGRAM_DIR));
        // Both "*.mdx" and "*.MDX" are listed so that index files are copied whichever case their
        // extension has.
        for (const QString& name :
             built.entryList({"*.dbf", "*.dbt", "*.mdx", "*.MDX", "*.ini", "hints.txt"}, QDir::Files))
            QFile::copy(built.filePath(name), m_dir.filePath(name));
    }

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }

    // Returns an empty array when the file cannot be opened.
    QByteArray read(const QString& relative) const
    {
        QFile file(m_dir.filePath(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void write(const QString& relative, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    // QTemporaryDir deletes the folder and everything in it when the ProgramFolder is destroyed.
    QTemporaryDir m_dir;
};
