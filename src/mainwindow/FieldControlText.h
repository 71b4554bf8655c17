#pragma once

#include <QString>

class QWidget;

// The text of a record field's control (a memo, a drop-down list or a line edit); empty for any other.
QString FieldControlText(const QWidget* control);
// Shows the text in such a control; any other is left alone.
void SetFieldControlText(QWidget* control, const QString& text);
