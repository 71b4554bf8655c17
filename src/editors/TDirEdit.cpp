/*
 * A line edit whose button opens a directory chooser. It can force its text to upper case as the
 * text changes, and it can require that the text names an existing directory when a field change
 * takes the focus away.
 */
#include "TDirEdit.h"

#include "controls/MessageBoxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>

TDirEdit::TDirEdit(QWidget* parent) : TMyBtnEdit(parent)
{
    resize(200, 24);
    setAutoSelect(false);
    setButtonHint(QStringLiteral("Click here to select a directory"));
    // applyCase runs on every text change, including the one made by its own setText; that second
    // call finds the text already upper case and returns, so it does not loop.
    connect(this, &QLineEdit::textChanged, this, &TDirEdit::applyCase);
}

void TDirEdit::setUpperCase(bool upperCase)
{
    m_upperCase = upperCase;
    applyCase();
}

void TDirEdit::applyCase()
{
    if (!m_upperCase)
        return;
    const QString upper = text().toUpper();
    if (upper == text())
        return;
    // setText moves the caret to the end, so the caret is put back where the user was typing.
    const int caret = cursorPosition();
    setText(upper);
    setCursorPosition(caret);
}

void TDirEdit::focusOutEvent(QFocusEvent* event)
{
    TMyBtnEdit::focusOutEvent(event);
    // Only a focus loss whose reason isFieldChange accepts, on a visible field, is checked, and
    // only when directory checking is on.
    if (!m_checkDirectory || !isFieldChange(event->reason()) || !isVisible())
        return;
    if (!QFileInfo(text()).isDir()) {
        messages::error(this, QStringLiteral("Invalid directory!"));
        // The user is sent back to the field until the text names a directory.
        setFocus();
    }
}

void TDirEdit::buttonClick()
{
    QFileDialog chooser(this, QStringLiteral("Select Directory"), text());
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    // The chooser opens at the current text; a cancel leaves the text as it was.
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        setText(chooser.selectedFiles().constFirst());
    setFocus();
}
