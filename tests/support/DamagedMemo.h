#pragma once

#include "dbase/Table.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>

// Puts a memo block number far beyond the end of the memo file into the record's memo column, as a torn
// write or another program's damage leaves it.
inline void damageMemo(const QString& tablePath, int record, int column)
{
    QFile file(tablePath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(32);
    const int headerLength = static_cast<quint8>(header[8]) | static_cast<quint8>(header[9]) << 8;
    const int recordLength = static_cast<quint8>(header[10]) | static_cast<quint8>(header[11]) << 8;
    dbase::Table table;
    table.open(QFile::encodeName(QFileInfo(tablePath).path()).toStdString(),
               QFile::encodeName(QFileInfo(tablePath).fileName()).toStdString());
    const auto offset = table.fieldDescriptor(static_cast<std::size_t>(column)).offset;
    table.close();
    ASSERT_TRUE(file.seek(headerLength + (record - 1) * recordLength + offset));
    file.write("  99999999");
}
