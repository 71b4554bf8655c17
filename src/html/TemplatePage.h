#pragma once

#include <QStringList>

namespace html {

// An HTML page the user made, into which the writer merges a level's pages at the comment markers
// "<!-- KESTOVAN:A" (page head and layout), "H" (header), "B" (body) and "F" (footer). Read whole as
// UTF-8, or as Windows-1252 when it is not valid UTF-8; the pages are written in UTF-8, so a character
// set the template declares is rewritten to say so.
class TemplatePage
{
public:
    // False when the file cannot be read.
    bool load(const QString& path);

    // The marker letter of a line, upper-cased: the character after "KESTOVAN:" (any case) when that
    // stands to the right of a "<!--"; a null character when the line has none.
    static QChar MarkerOf(const QString& line);

    const QStringList& lines() const { return m_lines; }
    bool hasDocumentType() const { return m_documentType; }
    bool declaresCharset() const { return m_declaresCharset; }
    // The index of the line holding the template's own <HEAD> tag; -1 when it has none.
    int headLine() const { return m_headLine; }
    bool hasMarker(QChar marker) const;

    // The line as copied into a page: a declared character set says UTF-8.
    static QString CopiedLine(const QString& line);

private:
    QStringList m_lines;
    bool m_documentType = false;
    bool m_declaresCharset = false;
    int m_headLine = -1;
};

// The text of an HTML file the user wrote (a template, a header or footer file): UTF-8, or Windows-1252
// when it is not valid UTF-8.
QString DecodeUserHtml(const QByteArray& bytes);

} // namespace html
