#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Runs step every few milliseconds from inside whatever waits (a progress window's loop, a modal
// question) until it says it is done, so a test can act while the program waits.
class Script : public QObject {
public:
    explicit Script(std::function<bool()> step) : m_step(std::move(step)) {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_step())
                m_timer.stop();
        });
        m_timer.start(5);
    }

private:
    std::function<bool()> m_step;
    QTimer m_timer;
};
