#pragma once

#include <functional>
#include <optional>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

namespace editors {

// What a one-line field takes, however the text arrives: typed, pasted, dropped or from an input method.
// Only characters a table can hold (Windows-1252), no more characters than its column holds, and what the
// field's own rule lets through (a money field: a number it can read). A change that breaks a rule is
// refused whole and the text stays as it was: a key typed past the length with a beep, anything else with
// a message that says why. Text the program sets is never refused here; the record window checks the
// form before it saves.
class FieldInputGuard : public QObject
{
    Q_OBJECT
public:
    // A field's own rule: the message that refuses a change whose incoming text is inserted and whose
    // result is after, or an empty text to let it through.
    using Rule = std::function<QString(const QString& inserted, const QString& after)>;

    // The guard of a QLineEdit or of an editable QComboBox, installed on first use.
    static FieldInputGuard* install(QWidget* field);
    // nullptr when the field has none.
    static FieldInputGuard* of(const QWidget* field);

    int maxLength() const { return m_maxLength; }
    void setMaxLength(int characters); // 0: no limit
    void setRule(Rule rule) { m_rule = std::move(rule); }

    // Why a change from before to after is refused; empty when it is taken. typedKey tells whether it was
    // one character coming in, as a key brings it.
    QString refusal(const QString& before, const QString& after, bool* typedKey = nullptr) const;

    // The message of a text longer than the field holds.
    static QString tooLongMessage(int maxLength, qsizetype length);

    // Tells the user of a refused change once the event at hand is over (a key press or a drop is still
    // under way when a change is refused): the message in a box, or only the beep of a refused key. The
    // refusals of every field are told one after the other, in the order they came.
    static void tellRefused(QWidget* field, const QString& message, bool beepOnly);

private:
    explicit FieldInputGuard(QLineEdit* edit);
    friend class GuardValidator;
    bool accepts(const QString& input) const;

    QPointer<QLineEdit> m_edit;
    int m_maxLength = 0;
    Rule m_rule;
    QString m_lastText;
    struct Refused
    {
        QString before;
        QString input;
        QString message;
        bool typedKey = false;
    };
    // The change the edit was last told to refuse.
    mutable std::optional<Refused> m_lastRefused;
};

} // namespace editors
