#include "FieldInputGuard.h"

#include "controls/MessageBoxes.h"
#include "settings/FileAccess.h"
#include "TypedKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QTimer>
#include <QValidator>
#include <utility>

namespace editors {

namespace {

QLineEdit* lineEditOf(const QWidget* field)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(const_cast<QWidget*>(field));
}

// The part of after that is not in before: what a key, a paste or a drop brought in.
QString insertedText(const QString& before, const QString& after)
{
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(before.size(), after.size());
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    return after.mid(prefix, after.size() - prefix - suffix);
}

struct Report
{
    QPointer<QWidget> field;
    QString message;
    bool beepOnly = false;
};

QList<Report>& pendingReports()
{
    static QList<Report> reports;
    return reports;
}

// A message box lets the next timer run, which leaves its report to the loop already telling.
bool tellingReports = false;

void tellPendingReports()
{
    if (tellingReports)
        return;
    tellingReports = true;
    QString shown;
    while (!pendingReports().isEmpty()) {
        const Report report = pendingReports().takeFirst();
        if (report.beepOnly) {
            KeyBeep::sound();
        } else if (report.field && report.message != shown) {
            // The same message twice in a row is shown once.
            shown = report.message;
            messages::error(report.field, report.message);
        }
    }
    tellingReports = false;
}

bool isOneCharacter(const QString& text)
{
    return text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate());
}

} // namespace

// Lets the guard judge every change the edit makes to its text.
class GuardValidator : public QValidator
{
public:
    GuardValidator(const FieldInputGuard& guard, QObject* parent) : QValidator(parent), m_guard(guard) {}

    State validate(QString& input, int&) const override
    {
        return m_guard.accepts(input) ? Acceptable : Invalid;
    }

private:
    const FieldInputGuard& m_guard;
};

FieldInputGuard::FieldInputGuard(QLineEdit* edit) : QObject(edit), m_edit(edit), m_lastText(edit->text())
{
    setObjectName(QStringLiteral("FieldInputGuard"));
    edit->setValidator(new GuardValidator(*this, this));
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_lastText = text; });
    // The edit tells of a refusal while the change is still in: the user's changes are marked modified,
    // text the program set is not (and stays as it was set, with nobody told). The report waits until
    // the edit has put the old text back.
    connect(edit, &QLineEdit::inputRejected, this, [this] {
        const std::optional<Refused> refused = std::exchange(m_lastRefused, std::nullopt);
        if (!refused || !m_edit->isModified())
            return;
        // A foreign character is named even when one key typed it.
        const bool foreign =
            !settings::CharactersOutsideCp1252(insertedText(refused->before, refused->input)).isEmpty();
        tellRefused(m_edit, refused->message, refused->typedKey && !foreign);
    });
}

FieldInputGuard* FieldInputGuard::install(QWidget* field)
{
    if (FieldInputGuard* guard = of(field))
        return guard;
    QLineEdit* edit = lineEditOf(field);
    return edit ? new FieldInputGuard(edit) : nullptr;
}

FieldInputGuard* FieldInputGuard::of(const QWidget* field)
{
    const QLineEdit* edit = lineEditOf(field);
    return edit ? edit->findChild<FieldInputGuard*>(QStringLiteral("FieldInputGuard"),
                                                    Qt::FindDirectChildrenOnly)
                : nullptr;
}

void FieldInputGuard::setMaxLength(int characters)
{
    m_maxLength = std::max(characters, 0);
}

QString FieldInputGuard::tooLongMessage(int maxLength, qsizetype length)
{
    return QStringLiteral(
               "This field holds at most %1 characters; the text would have %2.\nNothing was changed.")
        .arg(maxLength)
        .arg(length);
}

QString FieldInputGuard::refusal(const QString& before, const QString& after, bool* typedKey) const
{
    const QString inserted = insertedText(before, after);
    if (typedKey)
        *typedKey = isOneCharacter(inserted);
    if (QString message = messages::unstorableCharactersMessage(inserted); !message.isEmpty())
        return message;
    // A text the program set too long may still be shortened.
    if (m_maxLength > 0 && after.size() > m_maxLength && after.size() > before.size())
        return tooLongMessage(m_maxLength, after.size());
    return m_rule && !inserted.isEmpty() ? m_rule(inserted, after) : QString();
}

bool FieldInputGuard::accepts(const QString& input) const
{
    if (input == m_lastText)
        return true;
    bool typedKey = false;
    const QString message = refusal(m_lastText, input, &typedKey);
    if (message.isEmpty())
        return true;
    m_lastRefused = Refused{m_lastText, input, message, typedKey};
    return false;
}

void FieldInputGuard::tellRefused(QWidget* field, const QString& message, bool beepOnly)
{
    pendingReports().append({field, message, beepOnly});
    QTimer::singleShot(0, qApp, &tellPendingReports);
}

} // namespace editors
