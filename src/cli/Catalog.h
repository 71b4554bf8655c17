#pragma once

#include "store/ProgramFolders.h"
#include "store/Session.h"

#include <memory>
#include <QString>

namespace dbase {
class Table;
}
namespace security {
class PasswordQuestions;
}

namespace cli {

struct CommandLine;

// A job that cannot be done: the line tessary-cli prints before it ends with status 1.
struct JobError
{
    QString message;
};

// The data root of a command line: --data-root, or the one the program uses (the one its settings name, or
// its default). Throws JobError when it is not there.
QString DataRootOf(const CommandLine& line, const store::ProgramFolders& installation);

// The database a job works on, found the way the program finds it: the data root; the log-in when the
// security settings ask for it or a user is named (a user's private folder is then the settings folder,
// and public databases are out of reach without rights on them), else the public database folder as
// settings folder; the table the program would open (or the one named on the command line); the field
// captions and date formats of the settings folder.
class Catalog
{
public:
    // Throws JobError when the data root or the named database cannot be found, or the log-in is refused.
    Catalog(const CommandLine& line, const store::ProgramFolders& installation,
            security::PasswordQuestions& questions);
    ~Catalog();

    const store::Session& session() const { return m_session; }
    QString tablePath() const;

    // The record table in the saved sort order, or by the field of --order (the tag for it is made when
    // missing, which needs the table to itself); shared, like the program's own. Throws JobError when it
    // cannot be opened.
    std::unique_ptr<dbase::Table> openSorted();
    // The record table in record order.
    std::unique_ptr<dbase::Table> openPlain();

    // The field of a caption as typed: letter case and a trailing colon aside. -1 when none has it.
    int fieldOfCaption(const QString& text) const;

private:
    void resolveDatabase(const QString& name);
    void requireTable() const;

    store::Session m_session;
    QString m_sortCaption;
};

} // namespace cli
