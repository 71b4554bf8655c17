#pragma once

#include <QString>

namespace exchange {

// Told how far an export or import has come; the progress window answers it, and so does the command
// line (which never stops).
class Progress
{
public:
    virtual ~Progress() = default;
    // A stretch of work begins: its caption, and its total of records (negative when they are only
    // counted, as in a text file whose records are not known before they are read).
    virtual void begin(const QString& caption, int total) = 0;
    // The records done so far in this stretch. Events may run here. False once a stop was asked for.
    virtual bool reach(int done) = 0;
};

// Progress nobody watches.
class NoProgress : public Progress
{
public:
    void begin(const QString&, int) override {}
    bool reach(int) override { return true; }
};

} // namespace exchange
