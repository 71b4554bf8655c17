#pragma once

#include <QString>
#include <QStringList>

namespace exchange {

// What an import did: the records stored, those refused with the reason, the values it had to change,
// and, when it could not start, why. The lists keep their first MaxListed entries; the counts count all.
struct ImportReport
{
    static constexpr int MaxListed = 1000;

    int imported = 0;
    int refusedCount = 0;
    int changedCount = 0;
    QStringList refused; // "line 12: ..."
    QStringList changed; // "line 12, "Country:": ..."
    QString failure;     // why the import could not start, or ended early (records stored before stay)
    bool stopped = false;

    void refuse(const QString& text);
    void change(const QString& text);
    // Nothing refused, nothing changed, no failure.
    bool clean() const { return failure.isEmpty() && refusedCount == 0 && changedCount == 0; }
    // The counts and the listed entries, for a message or the command line.
    QString summary() const;
};

// What an export did.
struct ExportResult
{
    int exported = 0;
    QString path;    // the file written
    QString failure; // nothing was written, and why
    bool stopped = false;
    QStringList notes; // values that could not be read and were written empty
};

} // namespace exchange
