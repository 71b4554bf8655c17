#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace html {

// One page file being written: UTF-8 text whose lines end in CR LF. The text gathers in memory and goes
// to the file in one write when the page is closed.
class PageOutput
{
public:
    PageOutput() = default;
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;
    ~PageOutput() { close(); }

    // Creates (or replaces) the file; false when it cannot be created.
    bool open(const QString& path);
    bool isOpen() const { return m_open; }
    const QString& path() const { return m_path; }

    void write(const QString& text);
    void writeLine(const QString& text = {});
    void writeLineIfAny(const QString& text);

    // Writes what gathered; false when the file could not be written whole.
    bool close();

private:
    QFile m_file;
    QString m_path;
    QByteArray m_text;
    bool m_open = false;
};

} // namespace html
