#pragma once

#include <functional>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QFont;
class QGroupBox;
class QLineEdit;
class QPixmap;
class QWidget;

// What the "Print Report" and "Print Labels" dialogs are built of and share.
namespace printing {

// A group box of radio buttons, one per choice; the button group's ids are the choices' positions.
QButtonGroup* RadioGroup(QWidget* parent, QGroupBox*& box, const QString& title, const QStringList& choices,
                         const QString& hint, const char* name);
// Checks the button of the id without a click: nothing that follows clicks runs.
void Check(QButtonGroup* group, int id);

// "Regular", or "Bold ", "Italic ", "Underline ", "Strikeout" for each style the font has, in this order.
QString FontStyleText(const QFont& font);
// A definition's font (face, points, style bits 1 bold, 2 italic, 4 underline, 8 strikeout) and back.
QFont FontOfStyle(const QString& name, qint32 size, quint8 style);
quint8 StyleOfFont(const QFont& font);

// A small drawing of a sheet of the given shape, with lines of text on it.
QPixmap SheetDrawing(QSizeF shape);

// An edit the user may type in (window colour) or only look at (read-only, face colour).
void SetEditable(QLineEdit* edit, bool editable);

// Keeps a number edit to its keys: digits, Backspace and Tab, and the locale's decimal separator unless
// it takes whole numbers only; any other key is dropped with a beep.
class NumberKeys : public QObject
{
public:
    enum Kind
    {
        Measurement,
        WholeNumber
    };
    static void install(QLineEdit* edit, Kind kind);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumberKeys(QObject* parent, Kind kind) : QObject(parent), m_kind(kind) {}
    Kind m_kind;
};

// A named edit for a number, kept to its keys.
QLineEdit* NumberEdit(QWidget* parent, const char* name, NumberKeys::Kind kind = NumberKeys::Measurement);
// A named edit that only shows a text.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name);

// Asks for the name of a new template ("Save Report Template", "Enter Report Name:") until it is one the
// settings files can hold and nameFree accepts, telling "This Name Is Already In Use. Please Try Again."
// otherwise. Empty when the user cancels.
inline constexpr char NameInUseMessage[] = "This Name Is Already In Use. Please Try Again.";
QString AskTemplateName(QWidget* parent, const std::function<bool(const QString&)>& nameFree);

} // namespace printing
