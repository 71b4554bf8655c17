#pragma once

#include <QPlainTextEdit>

// A multi-line text field. Characters a table cannot hold (outside Windows-1252) are refused however they
// come, typed, pasted, dropped or from an input method, with a message that names them; the text stays
// as it was.
class TMemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TMemoEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // True when the text may come in; otherwise the user is told, once the event at hand is over.
    bool takes(const QString& incoming);
};
