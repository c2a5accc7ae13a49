#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

// A small file system of its own at a folder, mounted for as long as it lives; only where the
// test may mount one (usually as root, on Linux). Elsewhere mounted() is false.
class SmallDisk {
public:
    SmallDisk(const QString& folder, const char* size) : m_folder(QFile::encodeName(folder)) {
#ifdef Q_OS_LINUX
        const QByteArray options = QByteArray("size=") + size;
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
#else
        Q_UNUSED(size);
#endif
    }
    ~SmallDisk() {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
#endif
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const {
        return m_mounted;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
