#pragma once

#include <functional>
#include <QApplication>
#include <QList>
#include <QTimer>
#include <QWidget>

// Answers the modal windows of one kind as they come up, one answer each in turn: the test fills and
// closes them as a person would. Windows beyond the answers are left alone.
template <typename Window>
class WindowAnswers : public QObject
{
public:
    explicit WindowAnswers(QList<std::function<void(Window*)>> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, &WindowAnswers::poll);
        m_timer.start(10);
    }

    int answered() const { return m_answered; }
    // The caption of each window answered.
    const QStringList& captions() const { return m_captions; }

private:
    void poll()
    {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible() || window->property("answered").toBool() || m_answers.isEmpty())
            return;
        window->setProperty("answered", true);
        ++m_answered;
        m_captions.append(window->windowTitle());
        m_answers.takeFirst()(window);
    }

    QTimer m_timer;
    QList<std::function<void(Window*)>> m_answers;
    int m_answered = 0;
    QStringList m_captions;
};
