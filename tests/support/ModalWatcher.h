#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers the message boxes that appear while a test runs: it notes each text and presses a button, so
// a test can drive code that asks the user something. The maintenance reminder is closed and counted.
class ModalWatcher : public QObject
{
public:
    explicit ModalWatcher(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
        m_timer.start(10);
    }

    const QStringList& texts() const { return m_texts; }
    int reminders() const { return m_reminders; }
    void setAnswer(QMessageBox::StandardButton answer) { m_answer = answer; }

private:
    void poll()
    {
        // The maintenance reminder of a closing record window is closed with its Close button.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QLatin1String("ReminderDlg") &&
            !modal->property("answered").toBool()) {
            modal->setProperty("answered", true);
            ++m_reminders;
            if (auto* close = modal->findChild<QAbstractButton*>(QStringLiteral("CancelBtn")))
                close->click();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_texts.append(box->text());
        QAbstractButton* button = box->button(m_answer);
        if (!button)
            button = box->buttons().value(0);
        button->click();
    }

    QTimer m_timer;
    QMessageBox::StandardButton m_answer;
    QStringList m_texts;
    int m_reminders = 0;
};
