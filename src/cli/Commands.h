#pragma once

#include "store/ProgramFolders.h"

#include <functional>
#include <memory>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace dbase {
class Table;
}

namespace security {
class PasswordQuestions;
}

namespace cli {

class Catalog;
struct CommandLine;

// What a command runs with: its command line, standard output, how passwords are asked for, and the
// database, found (after the log-in it may need) when the command first asks for it (a command that works
// on the data root alone never needs one).
class CommandContext
{
public:
    CommandContext(const CommandLine& line, store::ProgramFolders installation, QTextStream& out,
                   security::PasswordQuestions& questions);
    ~CommandContext();

    const CommandLine& line;
    QTextStream& out;
    const store::ProgramFolders installation;
    security::PasswordQuestions& questions;

    // Throws JobError when the data root or the database cannot be found.
    Catalog& catalog();

private:
    std::unique_ptr<Catalog> m_catalog;
};

// One command of tessary-cli. Each command's source file registers its own, so that a new command
// touches no other file.
struct CommandSpec
{
    QString name;                       // one word, or two ("users add")
    QStringList options;                // options that take a value
    QStringList required;               // of the options
    QMap<QString, QStringList> choices; // the allowed words of options that take one of a few
    QString usage;                      // its lines of the usage text
    // Throws JobError when the job cannot be done, UsageError for a bad value.
    std::function<void(CommandContext&)> run;
    QStringList flags = {}; // options that take no value
};

// Every registered command, in the order of their names.
const QList<CommandSpec>& Commands();
const CommandSpec* FindCommand(const QString& name);
// Whether the word is the first of a command of two words.
bool StartsCommand(const QString& word);

struct CommandRegistration
{
    explicit CommandRegistration(CommandSpec spec);
};

// The choices of --scope, which every command over the records takes.
QStringList ScopeChoices();

// The record number --one-record names; UsageError for a value that is no number.
double RecordNumberOf(const CommandLine& line);
// Puts the table on the record with the number; JobError when the table has no such record.
void PositionOnRecord(dbase::Table& table, double number, const Catalog& catalog);

} // namespace cli
