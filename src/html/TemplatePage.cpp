/*
 * Loads a user's HTML template, splits it into lines and, in the same pass, notes whether it has a
 * document type, whether it declares a character set and which line holds its head tag. Marker
 * lines are found by the letter after "KESTOVAN:". Copied lines have their declared character set
 * rewritten to UTF-8 by the same pattern that detects it.
 */
#include "TemplatePage.h"

#include "settings/FileAccess.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace html {

namespace {

const QRegularExpression& charsetPattern()
{
    // Group 1 holds everything up to the charset name, including any opening quote, and group 2
    // holds the name, so CopiedLine keeps group 1 and swaps the name: <meta
    // charset="windows-1252"> becomes <meta charset="utf-8">.
    static const QRegularExpression pattern(
        QStringLiteral("(<meta\\b[^>]*charset\\s*=\\s*[\"']?)([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& headPattern()
{
    // The tag must be followed by white space, ">" or the line's end, so "<header>" does not
    // count.
    static const QRegularExpression pattern(QStringLiteral("<head[\\s>]|<head$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QString DecodeUserHtml(const QByteArray& bytes)
{
    // Any byte sequence that is not valid UTF-8 sets hasError, and the whole text is then decoded
    // again as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return settings::FromCp1252(bytes);
    // A leading byte order mark would otherwise become the first character of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool TemplatePage::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = DecodeUserHtml(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return false;
    // Any of the three line endings splits; a final line ending leaves an empty last entry, which
    // is dropped next.
    m_lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    // Reset, so a second load on the same object reflects only the new file.
    m_documentType = false;
    m_declaresCharset = false;
    m_headLine = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString& line = m_lines.at(i);
        if (!m_documentType && line.trimmed().startsWith(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive))
            m_documentType = true;
        if (line.contains(charsetPattern()))
            m_declaresCharset = true;
        if (m_headLine < 0 && line.contains(headPattern()))
            m_headLine = static_cast<int>(i);
    }
    return true;
}

QChar TemplatePage::MarkerOf(const QString& line)
{
    const qsizetype comment = line.indexOf(QLatin1String("<!--"));
    if (comment < 0)
        return {};
    const QLatin1String marker("KESTOVAN:");
    // The search starts after "<!--", so "KESTOVAN:" before the comment opener is ignored.
    const qsizetype at = line.indexOf(marker, comment + 4, Qt::CaseInsensitive);
    // A line ending right after the colon has no letter.
    if (at < 0 || at + marker.size() >= line.size())
        return {};
    return line.at(at + marker.size()).toUpper();
}

bool TemplatePage::hasMarker(QChar marker) const
{
    for (const QString& line : m_lines) {
        if (MarkerOf(line) == marker)
            return true;
    }
    return false;
}

QString TemplatePage::CopiedLine(const QString& line)
{
    if (!line.contains(QLatin1String("charset"), Qt::CaseInsensitive))
        return line;
    return QString(line).replace(charsetPattern(), QStringLiteral("\\1utf-8"));
}

} // namespace html
