#include "../core/AppFixture.h"

#include "preferences_window/PreferencesWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

class TestPreferencesWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void layout();
    void tabOrderIsCreationOrder();
    void opensWithStoredValues_data();
    void opensWithStoredValues();
    void ways_of_closing_data();
    void ways_of_closing();
    void saveFailureKeepsTheDialogOpen();
    void commandShowsAFreshDialog();

private:
    AppFixture f;
};

void TestPreferencesWindow::layout() {
    PreferencesWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(w.size(), QSize(466, 465));
    QCOMPARE(w.minimumSize(), w.maximumSize()); // not resizable
    QCOMPARE(w.findChildren<QCheckBox*>().size(), 13);
    QCOMPARE(w.findChildren<QLabel*>().size(), 4);
    QCOMPARE(w.CapsCheckbox()->text(), QStringLiteral("Changes words in all CAPS"));
    QCOMPARE(w.ActionsLabel()->text(), QStringLiteral("Actions:"));
    QCOMPARE(w.ActionsLabel1()->text(), QStringLiteral("Actions:"));
    QCOMPARE(w.VNCheckBox()->geometry(), QRect(61, 78, 173, 20));
    QCOMPARE(w.BLCheckBox()->geometry(), QRect(264, 78, 93, 20));
    QCOMPARE(w.DefaultLabel()->geometry().right() + 1, 466 - 20);
    const QRect close = w.CloseItButton()->geometry();
    QCOMPARE(close.right() + 1, 466 - 20);
    QCOMPARE(close.bottom() + 1, 465 - 20);
    QVERIFY(w.CloseItButton()->isDefault());
}

void TestPreferencesWindow::tabOrderIsCreationOrder() {
    PreferencesWindow w;
    QStringList order;
    QWidget* start = w.CloseItButton();
    QWidget* next = start;
    do {
        order << next->objectName();
        next = next->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || next->objectName().isEmpty())
            next = next->nextInFocusChain();
    } while (next != start && order.size() < 30);
    QCOMPARE(order.mid(0, 6),
             (QStringList{"CloseItButton", "AutoPasteCheckBox", "AutoConvertCheckbox",
                          "CapsCheckbox", "JLCheckBox", "ERBracketCheckBox"}));
    QCOMPARE(order.size(), 14);
}

void TestPreferencesWindow::opensWithStoredValues_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("false") << "false" << false;
    QTest::newRow("true") << "true" << true;
    QTest::newRow("other text") << "TRUE!" << false;
}

void TestPreferencesWindow::opensWithStoredValues() {
    QFETCH(QString, stored);
    QFETCH(bool, checked);
    f.app->getPrefs()->setPreference(QStringLiteral("changecaps"), stored, false);
    PreferencesWindow w;
    QCOMPARE(w.CapsCheckbox()->isChecked(), checked);
    QVERIFY(w.JLCheckBox()->isChecked());
}

void TestPreferencesWindow::ways_of_closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Close button") << "click" << true;
    QTest::newRow("Return") << "return" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("close box") << "closebox" << false;
}

void TestPreferencesWindow::ways_of_closing() {
    QFETCH(QString, how);
    QFETCH(bool, stored);
    PreferencesWindow w;
    w.show();
    w.AutoPasteCheckBox()->setChecked(false);
    w.VNCheckBox()->setChecked(false);
    if (how == QLatin1String("click"))
        QTest::mouseClick(w.CloseItButton(), Qt::LeftButton);
    else if (how == QLatin1String("return"))
        QTest::keyClick(&w, Qt::Key_Return);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&w, Qt::Key_Escape);
    else
        w.close();
    QVERIFY(!w.isVisible());
    const QString expected = stored ? QStringLiteral("false") : QStringLiteral("true");
    QCOMPARE(f.app->getPrefs()->getPreference(QStringLiteral("autoPaste")), expected);
    QCOMPARE(f.app->getPrefs()->getPreference(QStringLiteral("leadingVerseNumbers")), expected);
    QVERIFY(!f.app->getPrefs()->isDirty());
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lectoria", "Lectoria");
    QCOMPARE(s.value(QStringLiteral("Lectoria2/autoPaste")).toString(), expected);
}

void TestPreferencesWindow::saveFailureKeepsTheDialogOpen() {
    // The settings folder's place is taken by a file, so no save can succeed.
    QFile::remove(f.dir->filePath(QStringLiteral("Lectoria/Lectoria.conf")));
    QDir(f.dir->path()).rmdir(QStringLiteral("Lectoria"));
    QFile blocker(f.dir->filePath(QStringLiteral("Lectoria")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.app->Event_Open(); // a store that cannot be written
    f.alerts.clear();
    PreferencesWindow w;
    w.show();
    QTest::mouseClick(w.CloseItButton(), Qt::LeftButton);
    QCOMPARE(f.alertMessages(),
             QStringList{QStringLiteral("Unable to open the Lectoria preferences.")});
    QVERIFY(w.isVisible());
}

void TestPreferencesWindow::commandShowsAFreshDialog() {
    QList<PreferencesWindow*> seen;
    for (int k = 0; k < 2; ++k) {
        QTimer::singleShot(0, this, [&seen] {
            auto* dialog = qobject_cast<PreferencesWindow*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen << dialog;
            dialog->CloseItButton()->click();
        });
        f.app->dispatch(QStringLiteral("FilePreferences"));
    }
    QCOMPARE(seen.size(), 2);
    QVERIFY(f.alerts.isEmpty());
}

QTEST_MAIN(TestPreferencesWindow)
#include "tst_preferenceswindow.moc"
