#pragma once

#include <QString>

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace html {

// The context menu of a header's or footer's text ("Right Click to insert HTML code"): loading, saving,
// clearing, the display font, the expanded window, and the HTML tags it inserts.
namespace HtmlTextMenu {

// Puts the tag into the memo through the clipboard (which keeps the inserted text): a selection is wrapped
// in start and end when there is an end; without a selection the start alone goes in, or start and end
// together for the tags that always come as a pair.
void InsertTag(QPlainTextEdit* memo, const QString& start, const QString& end, bool alwaysPair);

// The menu for the memo. expandTitle is the caption of the expanded window; in that window (expanded set)
// "Expand" reads "Close" and closes it.
QMenu* Create(QPlainTextEdit* memo, const QString& expandTitle, bool expanded);

// Installs the menu as the memo's context menu.
void Attach(QPlainTextEdit* memo, const QString& expandTitle, bool expanded = false);

// The expanded window on the memo's text; when it closes, its text replaces the memo's.
void Expand(QPlainTextEdit* memo, const QString& title);

} // namespace HtmlTextMenu

} // namespace html
