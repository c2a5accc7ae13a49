#pragma once

#include "platform/Seams.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The desktop's browser launcher (xdg-open), as the program finds it on PATH, played by a small
// script: it writes the arguments it was given, one a line, then waits until the test says with
// which status it exits. Without the script PATH holds no launcher at all. Addresses go to the
// desktop's own way of opening them, not to the fixture's stand-in, while this lives.
class FakeLauncher {
public:
    explicit FakeLauncher(bool present) : m_path(qgetenv("PATH")) {
        Seams::setUrlOpener({});
        qputenv("PATH", QFile::encodeName(m_dir.path()));
        if (!present)
            return;
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        const QByteArray dir = QFile::encodeName(m_dir.path());
        const QByteArray text = "#!/bin/sh\n"
                                "PATH=/usr/bin:/bin\n"
                                "printf '%s\\n' \"$@\" > '" +
                                dir +
                                "/arguments'\n"
                                "i=0\n"
                                "while [ ! -e '" +
                                dir +
                                "/status' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                                "exit \"$(cat '" +
                                dir + "/status' 2>/dev/null || echo 1)\"\n";
        QVERIFY(script.open(QIODevice::WriteOnly));
        QVERIFY(script.write(text) == text.size());
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Nothing is left running, and nothing reports afterwards to a test that has ended.
    ~FakeLauncher() {
        end(0);
        if (!QTest::qWaitFor([] { return !running(); }))
            qWarning("a launcher did not end");
        qputenv("PATH", m_path);
    }

    // The launcher exits with status.
    void end(int status) {
        QFile file(m_dir.filePath(QStringLiteral("status")));
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(QByteArray::number(status));
    }

    // The arguments it was started with, once it has been started.
    QStringList arguments() const {
        QFile file(m_dir.filePath(QStringLiteral("arguments")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Whether the program still waits for a launcher to end.
    static bool running() { return !qApp->findChildren<QProcess*>().isEmpty(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};
