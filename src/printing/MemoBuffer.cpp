#include "MemoBuffer.h"

namespace printing {

namespace {

bool isBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

QString MemoBuffer::takeLine(double width, const std::function<double(const QString&)>& measure,
                             double* lineWidth)
{
    const qsizetype start = m_position;
    qsizetype end = start;
    while (end < m_text.size() && !isBreak(m_text.at(end)))
        ++end;
    // The paragraph from start to end; find the longest run of whole words that fits.
    qsizetype cut = end;
    const double whole = measure(m_text.mid(start, end - start));
    if (whole > width) {
        qsizetype fitting = start; // end of the last word that fitted
        qsizetype i = start;
        while (i < end) {
            qsizetype wordEnd = i;
            while (wordEnd < end && m_text.at(wordEnd) == QLatin1Char(' '))
                ++wordEnd;
            while (wordEnd < end && m_text.at(wordEnd) != QLatin1Char(' '))
                ++wordEnd;
            if (measure(m_text.mid(start, wordEnd - start)) > width)
                break;
            fitting = wordEnd;
            i = wordEnd;
        }
        if (fitting == start) {
            // Not even the first word fits: as many of its characters as do, at least one.
            fitting = start + 1;
            while (fitting < end && measure(m_text.mid(start, fitting + 1 - start)) <= width)
                ++fitting;
        }
        cut = fitting;
    }
    QString line = m_text.mid(start, cut - start);
    const bool measured = cut == end && !line.endsWith(QLatin1Char(' '));
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    if (lineWidth)
        *lineWidth = measured ? whole : measure(line);
    qsizetype next = cut;
    if (cut < end) {
        while (next < end && m_text.at(next) == QLatin1Char(' '))
            ++next;
    }
    if (next == end && end < m_text.size()) {
        // One line break: CR LF counts once.
        if (m_text.at(next) == QLatin1Char('\r') && next + 1 < m_text.size() &&
            m_text.at(next + 1) == QLatin1Char('\n'))
            ++next;
        ++next;
    }
    m_position = next;
    return line;
}

} // namespace printing
