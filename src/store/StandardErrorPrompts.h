#pragma once

#include "Prompts.h"

namespace store {

// What the record store would ask the user of a program without windows: there is nobody, so messages go to
// standard error, one line each after the program's name, and questions are answered No.
class StandardErrorPrompts : public Prompts
{
public:
    explicit StandardErrorPrompts(const char* programName) : m_programName(programName) {}

    void error(const QString& text, int) override { say(text); }
    void warning(const QString& text, int) override { say(text); }
    void information(const QString&, int) override {}
    bool askYesNo(const QString&, int) override { return false; }

private:
    void say(QString text) const;

    const char* m_programName;
};

} // namespace store
