/*
 * A single context menu shared by the record form's edit fields. attachTo wires each field's
 * context-menu request, and the inner line edit of an editable combo box, to popupFor. popupFor
 * remembers the field, shows or hides items and enables them according to the field's kind and
 * state, and then pops the menu up. Every item then works on that remembered field through
 * lineEdit() or memo(), and text-changing actions are refused on read-only fields. Font, Color and
 * the auto-fill item are handled outside this file: the menu only emits the field or asks a
 * callback.
 */
#include "TEditMenu.h"

#include "controls/HelpPages.h"
#include "controls/MessageBoxes.h"
#include "settings/StreamError.h"
#include "settings/TextFile.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString textFilePattern = QStringLiteral("*.txt");

// The file a memo is loaded from or saved to; empty when the user cancels.
QString askForTextFile(QWidget* parent, QFileDialog::AcceptMode mode)
{
    // The window title follows the mode: "Open" for reading a memo, "Save As" for writing one.
    QFileDialog dialog(parent,
                       mode == QFileDialog::AcceptOpen ? QStringLiteral("Open") : QStringLiteral("Save As"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The text files are what the dialog lists first; a pattern typed as the name could otherwise be
    // taken for a file name when saving.
    dialog.setNameFilters({textFilePattern, QStringLiteral("*")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

TEditMenu::TEditMenu(QWidget* owner) : QMenu(owner)
{
    // Each item that prepareFor and insertItem look up in m_items is filled here, so those lookups
    // always find an action.
    m_items[Undo] = addAction(QStringLiteral("&Undo"), this, &TEditMenu::undo);
    m_items[UndoSeparator] = addSeparator();
    m_items[Cut] = addAction(QStringLiteral("Cu&t"), this, &TEditMenu::cut);
    m_items[Copy] = addAction(QStringLiteral("&Copy"), this, &TEditMenu::copy);
    m_items[Paste] = addAction(QStringLiteral("&Paste"), this, &TEditMenu::paste);
    m_items[Delete] = addAction(QStringLiteral("&Delete"), this, &TEditMenu::deleteSelection);
    m_items[EditSeparator] = addSeparator();
    m_items[SelectAll] = addAction(QStringLiteral("Select &All"), this, &TEditMenu::selectAll);
    m_items[MemoSeparator] = addSeparator();
    m_items[Load] = addAction(QStringLiteral("&Load"), this, &TEditMenu::loadMemo);
    m_items[Save] = addAction(QStringLiteral("&Save"), this, &TEditMenu::saveMemo);
    m_items[FileSeparator] = addSeparator();
    // Font and Color only emit the field the menu was last prepared for; the menu itself changes
    // nothing.
    m_items[Font] = addAction(QStringLiteral("&Font..."), this, [this] { emit fontRequested(m_field); });
    m_items[Color] = addAction(QStringLiteral("C&olor..."), this, [this] { emit colorRequested(m_field); });
    m_items[HelpSeparator] = addSeparator();
    m_items[Help] = addAction(QStringLiteral("&Help"), this, &TEditMenu::showHelp);
}

// An editable combo box takes its right-clicks on its inner line edit, so that widget is wired as
// well. Otherwise the menu would not open over the combo's text.
void TEditMenu::attachTo(QWidget* field)
{
    QList<QWidget*> targets{field};
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        targets.append(combo->lineEdit());
    // The guard makes a request that arrives after the field is destroyed do nothing, instead of
    // preparing the menu for a dead widget.
    QPointer<QWidget> guarded(field);
    for (QWidget* target : targets) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
                [this, guarded, target](const QPoint& pos) {
                    if (guarded)
                        popupFor(guarded, target->mapToGlobal(pos));
                });
    }
}

// The field is prepared before the popup so that item states and visibility match the field under
// the mouse.
void TEditMenu::popupFor(QWidget* field, const QPoint& globalPos)
{
    prepareFor(field);
    popup(globalPos);
}

// For a combo box this returns the combo's line edit, which is null when the combo is not
// editable; otherwise it returns the field itself if it is a QLineEdit.
QLineEdit* TEditMenu::lineEdit() const
{
    if (auto* combo = qobject_cast<QComboBox*>(m_field.data()))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(m_field.data());
}

QPlainTextEdit* TEditMenu::memo() const
{
    return qobject_cast<QPlainTextEdit*>(m_field.data());
}

void TEditMenu::prepareFor(QWidget* field)
{
    m_field = field;
    // Focus moves to the field so that the actions, which work on m_field, act on what the user
    // sees as focused.
    field->setFocus(Qt::PopupFocusReason);
    const bool isCombo = qobject_cast<QComboBox*>(field) != nullptr;
    const bool isMemo = memo() != nullptr;

    // These defaults stand for a field that is neither a line edit nor a memo, such as a
    // non-editable combo: it counts as empty and read-only, so Undo, Cut, Copy, Paste, Delete,
    // Select All and Load are all disabled.
    bool hasSelection = false;
    bool isEmpty = true;
    bool canUndo = false;
    bool readOnly = true;
    if (QLineEdit* edit = lineEdit()) {
        hasSelection = edit->hasSelectedText();
        isEmpty = edit->text().isEmpty();
        canUndo = edit->isUndoAvailable();
        readOnly = edit->isReadOnly();
    } else if (QPlainTextEdit* text = memo()) {
        hasSelection = text->textCursor().hasSelection();
        isEmpty = text->document()->isEmpty();
        canUndo = text->document()->isUndoAvailable();
        readOnly = text->isReadOnly();
    }

    // Load and Save are shown only for memos, and Undo is hidden for combo boxes.
    for (Item memoOnly : {MemoSeparator, Load, Save})
        m_items[memoOnly]->setVisible(isMemo);
    for (Item notForCombo : {Undo, UndoSeparator})
        m_items[notForCombo]->setVisible(!isCombo);
    // The auto-fill check mark is refreshed from its callback at each popup, and only over a combo
    // box; a missing callback leaves it unchecked.
    if (isCombo && m_autoFill)
        m_autoFill->setChecked(m_autoFillOn && m_autoFillOn());

    m_items[Undo]->setEnabled(canUndo && !readOnly);
    m_items[Cut]->setEnabled(hasSelection && !readOnly);
    m_items[Copy]->setEnabled(hasSelection);
    m_items[Delete]->setEnabled(hasSelection && !readOnly);
    m_items[Paste]->setEnabled(!readOnly);
    // Select All is offered only when there is text and none of it is selected, so with the whole
    // text selected it is disabled. Save is never disabled, because it only reads the memo.
    m_items[SelectAll]->setEnabled(!hasSelection && !isEmpty);
    m_items[Load]->setEnabled(!readOnly);
}

void TEditMenu::insertItem(QAction* action)
{
    // Extra actions go just above the Help separator, below Font and Color.
    insertAction(m_items[HelpSeparator], action);
}

void TEditMenu::setAutoFillItem(QAction* action, std::function<bool()> isOn)
{
    // The action is made checkable here, and isOn is asked afresh each time the menu is prepared
    // for a combo box.
    action->setCheckable(true);
    m_autoFill = action;
    m_autoFillOn = std::move(isOn);
}

void TEditMenu::onField(bool changesText, const std::function<void(QLineEdit*)>& onEdit,
                        const std::function<void(QPlainTextEdit*)>& onMemo) const
{
    // A read-only field can be copied from, never changed.
    if (QLineEdit* edit = lineEdit()) {
        if (!changesText || !edit->isReadOnly())
            onEdit(edit);
    } else if (QPlainTextEdit* text = memo()) {
        if (!changesText || !text->isReadOnly())
            onMemo(text);
    }
}

void TEditMenu::undo()
{
    // Passing true marks the action as changing text, so onField skips it on a read-only field;
    // copy and selectAll pass false and still work there.
    onField(true, &QLineEdit::undo, &QPlainTextEdit::undo);
}

void TEditMenu::cut()
{
    onField(true, &QLineEdit::cut, &QPlainTextEdit::cut);
}

void TEditMenu::copy()
{
    onField(false, &QLineEdit::copy, &QPlainTextEdit::copy);
}

void TEditMenu::paste()
{
    onField(true, &QLineEdit::paste, &QPlainTextEdit::paste);
}

void TEditMenu::deleteSelection()
{
    onField(
        true,
        [](QLineEdit* edit) {
            // QLineEdit::del removes the character to the right of the cursor when nothing is
            // selected, so the check keeps Delete to the selection only.
            if (edit->hasSelectedText())
                edit->del();
        },
        [](QPlainTextEdit* text) {
            QTextCursor cursor = text->textCursor();
            cursor.removeSelectedText();
            // The edit through the cursor copy already changes the document; setting the cursor
            // back places the visible cursor where the selection was.
            text->setTextCursor(cursor);
        });
}

void TEditMenu::selectAll()
{
    onField(false, &QLineEdit::selectAll, &QPlainTextEdit::selectAll);
}

void TEditMenu::loadMemo()
{
    QPlainTextEdit* text = memo();
    if (!text || text->isReadOnly())
        return;
    const QString path = askForTextFile(text->window(), QFileDialog::AcceptOpen);
    if (path.isEmpty())
        return;
    // A file that cannot be read gives no lines and only an error. On success, the lines joined
    // with '\n' replace the whole memo.
    const std::optional<QStringList> lines = settings::ReadTextLines(path);
    if (!lines) {
        messages::error(text->window(), settings::StreamError::cannotOpen(path).message());
        return;
    }
    text->setPlainText(lines->join(QLatin1Char('\n')));
}

void TEditMenu::saveMemo()
{
    QPlainTextEdit* text = memo();
    if (!text)
        return;
    const QString path = askForTextFile(text->window(), QFileDialog::AcceptSave);
    if (path.isEmpty())
        return;
    const QString content = text->toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo writes no lines at
    // all.
    const QStringList lines = content.isEmpty() ? QStringList() : content.split(QLatin1Char('\n'));
    if (!settings::WriteTextLines(path, lines))
        messages::error(text->window(), settings::StreamError::cannotCreate(path).message());
}

void TEditMenu::showHelp()
{
    // A field without a "helpContext" property reads as 0, and then no help is shown.
    const int context = m_field ? m_field->property("helpContext").toInt() : 0;
    if (context != 0)
        help::showContext(context);
}
