#pragma once

// A watch on the pictures folder, where GNOME's portal writes every screenshot it takes: it tells
// when the portal has written one (the desktop's picture is then taken) and when the program
// deleted it (it has read it), and keeps a link to each in the session's logs the moment it is
// written: what the program was given stays there to look at after a failure.

#include "gnome_session.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace korvell::test {

class PicturesWatch {
public:
    explicit PicturesWatch(const GnomeSession& session)
        : m_pictures(session.PicturesFolder()), m_logs(session.Folder() + QStringLiteral("/logs")),
          m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(m_pictures).constData(),
                                             IN_CLOSE_WRITE | IN_MOVED_TO | IN_DELETE) >= 0) {
            m_thread = std::thread([this] { Watch(); });
        }
    }
    ~PicturesWatch() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    PicturesWatch(const PicturesWatch&) = delete;
    PicturesWatch& operator=(const PicturesWatch&) = delete;

    // How many pictures the portal has finished writing since the watch began.
    int Written() const { return m_written; }
    // When the first picture was written, and when the first was deleted.
    using Time = std::chrono::steady_clock::time_point;
    std::optional<Time> FirstWritten() const { return First(m_writtenAt); }
    std::optional<Time> FirstDeleted() const { return First(m_deletedAt); }
    // Where the links to them are.
    QStringList Kept() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_kept;
    }

private:
    void Watch() {
        alignas(inotify_event) char buffer[8192];
        while (!m_stop) {
            pollfd ready{m_fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) {
                continue;
            }
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
                if (!name.endsWith(QLatin1String(".png"))) {
                    continue; // a file still being written under another name
                }
                const Time now = std::chrono::steady_clock::now();
                if ((event->mask & IN_DELETE) != 0) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_deletedAt.push_back(now);
                    continue;
                }
                const QString kept =
                    m_logs + QStringLiteral("/portal-picture-%1.png").arg(++s_kept);
                ::link(QFile::encodeName(m_pictures + QLatin1Char('/') + name).constData(),
                       QFile::encodeName(kept).constData());
                {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_kept << kept;
                    m_writtenAt.push_back(now);
                }
                ++m_written;
            }
        }
    }

    std::optional<Time> First(const std::vector<Time>& times) const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return times.empty() ? std::nullopt : std::optional<Time>(times.front());
    }

    const QString m_pictures;
    const QString m_logs;
    const int m_fd;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_written{0};
    mutable std::mutex m_mutex;
    QStringList m_kept;
    std::vector<Time> m_writtenAt;
    std::vector<Time> m_deletedAt;
    static inline std::atomic<int> s_kept{0};
};

} // namespace korvell::test
