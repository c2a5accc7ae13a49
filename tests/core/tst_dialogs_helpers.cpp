/*
 * Shows the KwDialogs alerts and answers them from a zero-delay timer that acts on the active
 * modal box. It also checks Utilities::readTextFile and Utilities::addMenuItem. The show calls
 * block, so whenShown must queue its action before the call; the action then runs inside the
 * alert's own event loop. The readTextFile tests write bytes to a temporary file and compare
 * either the decoded text or the FileError message. On Unix they also point the path at a FIFO, a
 * device or a streaming system file.
 */
#include "AppFixture.h"
#include "FifoWithRescue.h"

#include "core/FileError.h"
#include "core/KwDialogs.h"
#include "core/Utilities.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// The real alerts, answered by pressing keys and buttons while they are shown.
class TestDialogsHelpers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choiceAnswers_data();
    void choiceAnswers();
    void errorHasOneOkButton();
    void readTextFile_data();
    void readTextFile();
    void readTextFileFailures_data();
    void readTextFileFailures();
    void addMenuItemAppendsInOrder();

private:
    // Runs action on the alert once it is shown.
    void whenShown(std::function<void(QMessageBox*)> action) {
        // A zero-delay timer fires only when an event loop turns, which here is the modal loop of
        // the alert shown next; that is why the box is found through activeModalWidget.
        QTimer::singleShot(0, this, [action] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            action(box);
        });
    }
};

void TestDialogsHelpers::choiceAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Return takes the default Cancel") << "return" << false;
    QTest::newRow("Escape cancels") << "escape" << false;
    QTest::newRow("clicking Cancel") << "cancel" << false;
    QTest::newRow("clicking the verb") << "verb" << true;
}

void TestDialogsHelpers::choiceAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, answer);
    QString title, defaultText, text, informative;
    // The values are copied out while the box is up, because only the answer comes back once
    // showChoice returns.
    whenShown([&](QMessageBox* box) {
        title = box->windowTitle();
        defaultText = box->defaultButton()->text();
        text = box->text();
        informative = box->informativeText();
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->buttons().size(), 2);
        // The verb button is found by its text, so the test does not rely on the order of
        // buttons().
        QAbstractButton* verb = nullptr;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QLatin1String("Quit"))
                verb = b;
        QVERIFY(verb);
        if (how == QLatin1String("return"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (how == QLatin1String("cancel"))
            box->defaultButton()->click();
        else
            verb->click();
    });
    // This blocks until the queued action answers; only the verb gives true, and Return gives
    // false because Cancel is the default.
    const bool result = KwDialogs::showChoice(QStringLiteral("There are unsaved changes."),
                                              QStringLiteral("Are you sure you want to quit?"),
                                              QStringLiteral("Quit"));
    QCOMPARE(result, answer);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(defaultText, QStringLiteral("Cancel"));
    QCOMPARE(text, QStringLiteral("There are unsaved changes."));
    QCOMPARE(informative, QStringLiteral("Are you sure you want to quit?"));
}

void TestDialogsHelpers::errorHasOneOkButton() {
    QStringList buttons;
    QString title;
    whenShown([&](QMessageBox* box) {
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        // Escape closes the single-button box; without an answer showError would not return.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    KwDialogs::showError(QStringLiteral("Unable to open file."), QString());
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(title, QStringLiteral("Error"));
}

void TestDialogsHelpers::readTextFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    // Line ends come back as written: neither a lone \r nor \r\n is converted.
    QTest::newRow("line ends kept") << QByteArray("a\r\nb\rc\n") << QStringLiteral("a\r\nb\rc\n");
    QTest::newRow("UTF-8") << QByteArray("\xe2\x80\x9cLight\xe2\x80\x9d")
                           << QString::fromUtf8("“Light”");
    // A byte order mark tells the encoding and is not part of the text.
    QTest::newRow("UTF-8 with a mark")
        << QByteArray("\xef\xbb\xbf\xc3\xa9t\xc3\xa9") << QString::fromUtf8("été");
    // The length is given because the literal holds NUL bytes that would otherwise end it: two
    // mark bytes plus four two-byte units make 10.
    QTest::newRow("UTF-16 little-endian with a mark")
        << QByteArray("\xff\xfe\xe9\x00t\x00\r\x00\n\x00", 10) << QString::fromUtf8("ét\r\n");
    // A surrogate pair after the mark must join into one character beyond the BMP.
    QTest::newRow("UTF-16 big-endian with a mark, beyond the BMP")
        << QByteArray("\xfe\xff\xd8\x3d\xdd\x4a", 6) << QString::fromUtf16(u"\U0001F54A");
    // FF FE 00 00 must be read as the UTF-32 mark, not as the UTF-16 mark FF FE followed by a NUL
    // character.
    QTest::newRow("UTF-32 little-endian with a mark")
        << QByteArray("\xff\xfe\x00\x00\xe9\x00\x00\x00", 8) << QString::fromUtf8("é");
    QTest::newRow("UTF-32 big-endian with a mark")
        << QByteArray("\x00\x00\xfe\xff\x00\x01\xf5\x4a\x00\x00\x00.", 12)
        << QString::fromUtf16(u"\U0001F54A.");
}

void TestDialogsHelpers::readTextFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Each row gets its own directory, removed when the test returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QCOMPARE(Utilities::readTextFile(path), text);
}

void TestDialogsHelpers::readTextFileFailures_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("no file given") << "";
    QTest::newRow("Latin-1") << "latin1";
    QTest::newRow("UTF-16 without a mark") << "utf16";
    QTest::newRow("UTF-16 with a mark, a lone surrogate") << "badutf16";
    QTest::newRow("UTF-16 with a mark, cut short by a byte") << "shortutf16";
    QTest::newRow("UTF-32 with a mark, cut short by three bytes") << "shortutf32";
    QTest::newRow("missing") << "missing.txt";
    QTest::newRow("a folder") << ".";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a device") << "device";
    QTest::newRow("a file that streams past the size it reports") << "streaming";
}

// A dropped FIFO or device is refused at once, neither waiting for a writer nor reading forever;
// bytes that are no text in an encoding that can be told are refused with the reason.
void TestDialogsHelpers::readTextFileFailures() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    // An empty name gives a null path, the "no file given" row.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);
    std::unique_ptr<FifoWithRescue> fifo;
#ifdef Q_OS_UNIX
    if (name == "fifo") {
        fifo = std::make_unique<FifoWithRescue>(path);
        QVERIFY(fifo->made());
    } else if (name == "device") {
        // A link to /dev/null makes the path name a device.
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    } else if (name == "streaming") {
        // A regular file of the system that says it is empty and gives gigabytes when read.
        const QString pagemap = QStringLiteral("/proc/self/pagemap");
        // The page map is absent or unreadable on some systems, so the row is skipped there.
        if (!QFileInfo(pagemap).isReadable())
            QSKIP("no process page map to read here");
        QVERIFY(QFile::link(pagemap, path));
    }
#endif
    // Text whose encoding cannot be told, or that breaks its own: refused with the reason.
    const QMap<QString, QPair<QByteArray, QString>> notText = {
        {"latin1",
         {QByteArray("caf\xe9 \xc9"
                     "COLE"),
          "It is not UTF-8 text."}},
        {"utf16", {QByteArray("A\x00.\x00", 4), "It is not a text file."}},
        {"badutf16",
         {QByteArray("\xff\xfe"
                     "A\x00\x3d\xd8",
                     6),
          "It is not UTF-16 text."}},
        {"shortutf16",
         {QByteArray("\xff\xfe"
                     "A\x00.\x00\n",
                     7),
          "It is not UTF-16 text."}},
        {"shortutf32",
         {QByteArray("\x00\x00\xfe\xff\x00\x00\x00"
                     "A\x00\x00\x00",
                     11),
          "It is not UTF-32 text."}},
    };
    // These rows write ordinary files whose bytes are not acceptable text; the FileError message
    // must equal the stated reason exactly.
    if (notText.contains(name)) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(notText[name].first);
        file.close();
        // try/catch is used instead of QVERIFY_THROWS_EXCEPTION so the message can be compared.
        try {
            Utilities::readTextFile(path);
            QFAIL("read as text");
        } catch (const FileError& error) {
            QCOMPARE(QString::fromStdString(error.what()), notText[name].second);
        }
        // Returning keeps these rows out of the generic check below.
        return;
    }
#ifndef Q_OS_UNIX
    if (name == "fifo" || name == "device" || name == "streaming")
        QSKIP("FIFOs, devices and streaming system files are met by path on Unix only");
#endif
    // The rows left are the empty path, the missing file, the folder, the FIFO, the device and the
    // streaming file; each must raise FileError.
    QVERIFY_THROWS_EXCEPTION(FileError, Utilities::readTextFile(path));
    if (fifo) {
        fifo->finish();
        // rescued() must be false after finish(), or reading waited for the FIFO's writer.
        QVERIFY2(!fifo->rescued(), "reading waited for the FIFO's other end");
    }
}

void TestDialogsHelpers::addMenuItemAppendsInOrder() {
    QMenu menu;
    menu.addAction(QStringLiteral("Existing"));
    // "-" adds a separator rather than an item, and each entry is appended after the action
    // already there.
    for (const char* c : {"Clear", "Clear All", "-", "Copy", "Save..."})
        Utilities::addMenuItem(&menu, QLatin1String(c));
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(texts, (QStringList{"Existing", "Clear", "Clear All", "-", "Copy", "Save..."}));
    // A null menu raises std::invalid_argument.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Utilities::addMenuItem(nullptr, "x"));
}

QTEST_MAIN(TestDialogsHelpers)
#include "tst_dialogs_helpers.moc"
