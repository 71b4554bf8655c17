#pragma once

#include <functional>
#include <QString>

namespace printing {

// The text of one memo as the engine prints it, in pieces: each print continues where the last one
// stopped.
class MemoBuffer
{
public:
    void setText(const QString& text)
    {
        m_text = text;
        m_position = 0;
    }
    const QString& text() const { return m_text; }
    // Where the next piece starts; the text's length when everything was printed.
    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = std::clamp<qsizetype>(position, 0, m_text.size()); }
    // Nothing (more) to print.
    bool empty() const { return m_position >= m_text.size(); }

    // One line that fits into width from the current position: whole words where they fit, a word
    // broken where even it alone does not; lines end at line breaks (CR LF, LF or CR) too. Moves past
    // the line, the blanks that end it and its line break. lineWidth, when given, gets the line's width.
    QString takeLine(double width, const std::function<double(const QString&)>& measure,
                     double* lineWidth = nullptr);

private:
    QString m_text;
    qsizetype m_position = 0;
};

} // namespace printing
