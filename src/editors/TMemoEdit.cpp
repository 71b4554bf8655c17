/*
 * A plain-text editor that vets every incoming string before it is inserted: typed keys,
 * input-method commits and pasted or dropped text are each passed through takes, and refused text
 * never reaches the base class.
 */
#include "TMemoEdit.h"

#include "controls/MessageBoxes.h"
#include "FieldInputGuard.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

TMemoEdit::TMemoEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool TMemoEdit::takes(const QString& incoming)
{
    // An empty message means every character can be stored.
    const QString message = messages::unstorableCharactersMessage(incoming);
    if (message.isEmpty())
        return true;
    editors::FieldInputGuard::tellRefused(this, message, false);
    return false;
}

void TMemoEdit::keyPressEvent(QKeyEvent* event)
{
    // Keys with no text, such as arrows and modifiers, go straight to the base class, and so does
    // everything in a read-only field, since nothing is inserted there.
    if (!isReadOnly() && !event->text().isEmpty() && !takes(event->text())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TMemoEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (isReadOnly() || takes(event->commitString())) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition ends without its text.
    QInputMethodEvent withoutCommit(QString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&withoutCommit);
}

void TMemoEdit::insertFromMimeData(const QMimeData* source)
{
    // Data without text is left to the base class to handle.
    if (source && source->hasText() && !takes(source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
