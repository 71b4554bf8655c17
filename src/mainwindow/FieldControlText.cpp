/*
 * Reads and writes the text of a record field's control by testing its type in turn: a plain-text
 * memo, a combo box, then a line edit. Any other widget yields empty text and ignores writes. For
 * a combo box, the write sets the edit text rather than choosing a list item.
 */
#include "FieldControlText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QString FieldControlText(const QWidget* control)
{
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    return {};
}

void SetFieldControlText(QWidget* control, const QString& text)
{
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setText(text);
}
