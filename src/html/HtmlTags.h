#pragma once

#include <QString>

namespace html::tags {

// The tag builders of the page writer: a flag that is off gives an empty text.
QString BoldStart(bool on);
QString BoldEnd(bool on);
QString ItalicStart(bool on);
QString ItalicEnd(bool on);
QString UnderlineStart(bool on);
QString UnderlineEnd(bool on);
QString CenterStart(bool on);
QString CenterEnd(bool on);
// "<H1" to "<H6", " ALIGN=CENTER" when centred, ">"; empty for level 0 or a level beyond 6.
QString HeadingStart(int level, bool centred = false);
QString HeadingEnd(int level);

// "#RRGGBB"; a system colour is turned into its usual RGB first.
QString ColorText(quint32 color);
// <FONT COLOR="#..." FACE="face" SIZE="n">, face and size only when given.
QString FullFontTag(quint32 color, int size, const QString& face);
// <FONT COLOR="#..." SIZE=n>, the size only when above 0.
QString ShortFontTag(quint32 color, int size);
QString ColorFontTag(quint32 color);
// ' BGCOLOR="#..."'
QString ColorAttribute(quint32 color);

// The HTML 4.01 Transitional document type, and the character set every page declares.
inline const QString DocumentType =
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                   "\"http://www.w3.org/TR/html4/loose.dtd\">");
inline const QString CharsetMeta =
    QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">");

// A record value or caption as text of the page: "&", "<", ">" and '"' become entities, so that what
// was typed shows as typed and never turns into markup.
QString Escaped(const QString& text);
// A value the user wrote for an attribute (a link, a face, a hint): only the double quote that would end
// the attribute is replaced; entities the user wrote stay.
QString AttributeValue(const QString& text);

} // namespace html::tags
