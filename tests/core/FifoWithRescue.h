#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// A FIFO for code that must refuse it without waiting. Should that code wait for a writer after
// all, a thread opens the other end after a while and lets it go on: the test then fails on the
// time it took instead of hanging. (A timer on the test's own thread could not fire while that
// thread waits.)
class FifoWithRescue {
public:
    explicit FifoWithRescue(const QString& path,
                            std::chrono::milliseconds patience = std::chrono::milliseconds(3000)) {
#ifdef Q_OS_UNIX
        const QByteArray native = QFile::encodeName(path);
        m_made = ::mkfifo(native.constData(), 0600) == 0;
        if (!m_made)
            return;
        m_rescuer = std::thread([this, native, patience] {
            const auto until = std::chrono::steady_clock::now() + patience;
            while (!m_done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Read and write at once: never waits, and counts as the writer a reader waits for.
            // Again and again until the code under test returns, since it may open it more than
            // once.
            while (!m_done) {
                const int fd = ::open(native.constData(), O_RDWR | O_NONBLOCK);
                if (fd < 0)
                    break;
                ::close(fd);
                m_rescued = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
#else
        Q_UNUSED(path);
        Q_UNUSED(patience);
#endif
    }
    ~FifoWithRescue() {
        finish();
    }

    // The code under test has returned: the other end is no longer opened for it.
    void finish() {
        m_done = true;
        if (m_rescuer.joinable())
            m_rescuer.join();
    }
    FifoWithRescue(const FifoWithRescue&) = delete;
    FifoWithRescue& operator=(const FifoWithRescue&) = delete;

    bool made() const {
        return m_made;
    }
    // Whether the code under test needed the other end opened: a fault. Ask after finish().
    bool rescued() const {
        return m_rescued;
    }

private:
    std::thread m_rescuer;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_rescued{false};
    bool m_made = false;
};
