/*
 * Gathers a page's text as UTF-8 bytes and writes it to the file only in close, so a failed or
 * partial write shows up as close returning false.
 */
#include "PageOutput.h"

namespace html {

bool PageOutput::open(const QString& path)
{
    // A page still open is written out before the file is switched.
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    m_path = path;
    m_text.clear();
    m_open = true;
    return true;
}

void PageOutput::write(const QString& text)
{
    // Text written while no file is open is ignored.
    if (m_open)
        m_text += text.toUtf8();
}

void PageOutput::writeLine(const QString& text)
{
    if (!m_open)
        return;
    m_text += text.toUtf8();
    m_text += "\r\n";
}

void PageOutput::writeLineIfAny(const QString& text)
{
    if (!text.isEmpty())
        writeLine(text);
}

bool PageOutput::close()
{
    if (!m_open)
        return true;
    m_open = false;
    // Success needs every byte written and the flush to succeed.
    const bool written = m_file.write(m_text) == m_text.size() && m_file.flush();
    m_file.close();
    m_text.clear();
    return written;
}

} // namespace html
