#include "../core/AppFixture.h"

#include "conversion/OptionTable.h"
#include "converter_window/LectoriaWindow.h"
#include "core/KwString.h"
#include "platform/ControlSurface.h"
#include "platform/MenuItems.h"
#include "preferences_window/PreferencesWindow.h"
#include "preferences_window/PreferencesWindowDesign.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

// The preferences dialog: its eighteen controls, the thirteen options it shows and stores by
// their keys, the ways of closing it, and what it does with a store that can't be read or
// written.
class TestPreferencesWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup();

    void controls_data();
    void controls();
    void window();
    void tabOrderIsCreationOrder();
    void opensWithStoredValues_data();
    void opensWithStoredValues();
    void storesEachBoxUnderItsKey_data();
    void storesEachBoxUnderItsKey();
    void waysOfClosing_data();
    void waysOfClosing();
    void failedSaveThenSaveInOneRun();
    void damagedStoreIsNeverWritten_data();
    void damagedStoreIsNeverWritten();
    void firstStartWithUnwritableStore();
    void commandShowsAFreshDialog();

private:
    // Starts the preference store again on a store of its own: with these contents when given,
    // without a store when null, and unwritable when blocked.
    void restartOnStore(const QByteArray* contents, bool blocked = false);
    QString storeFile() const;
    QByteArray storeBytes() const;
    // Whether a message's explanation names the store's file and then, on a line of its own, why.
    bool namesStoreAndReason(const QString& explanation) const;
    // Blocks or unblocks every write to the store, whether or not it exists.
    void blockStore(bool blocked);
    // Chooses File > Preferences, lets act work on the dialog while it is shown, and tells
    // whether the dialog closed by itself; one that stays open is closed with its close box.
    bool usePreferences(const std::function<void(PreferencesWindow*)>& act);

    AppFixture f;
    std::unique_ptr<QTemporaryDir> m_store;
};

void TestPreferencesWindow::cleanup() {
    blockStore(false);
    f.stop();
    m_store.reset();
}

void TestPreferencesWindow::restartOnStore(const QByteArray* contents, bool blocked) {
    m_store = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
    if (contents) {
        QVERIFY(QDir(m_store->path()).mkpath(QStringLiteral("Lectoria")));
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*contents);
    }
    if (blocked)
        blockStore(true);
    f.alerts.clear();
    f.app->Event_Open();
}

QString TestPreferencesWindow::storeFile() const {
    const QString root = m_store ? m_store->path() : f.dir->path();
    return root + QStringLiteral("/Lectoria/Lectoria.conf");
}

bool TestPreferencesWindow::namesStoreAndReason(const QString& explanation) const {
    const QString head = QDir::toNativeSeparators(storeFile()) + QStringLiteral("\n");
    return explanation.startsWith(head) && explanation.size() > head.size();
}

QByteArray TestPreferencesWindow::storeBytes() const {
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no store)");
}

void TestPreferencesWindow::blockStore(bool blocked) {
    // A file in the place of the store's folder: nothing can be written below it. The folder
    // itself waits beside it.
    const QString root = m_store ? m_store->path() : f.dir->path();
    QDir dir(root);
    if (blocked) {
        if (dir.exists(QStringLiteral("Lectoria")))
            QVERIFY(dir.rename(QStringLiteral("Lectoria"), QStringLiteral("Lectoria.away")));
        QFile blocker(dir.filePath(QStringLiteral("Lectoria")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (QFileInfo(dir.filePath(QStringLiteral("Lectoria"))).isFile()) {
        QVERIFY(dir.remove(QStringLiteral("Lectoria")));
        if (dir.exists(QStringLiteral("Lectoria.away")))
            QVERIFY(dir.rename(QStringLiteral("Lectoria.away"), QStringLiteral("Lectoria")));
    }
}

bool TestPreferencesWindow::usePreferences(const std::function<void(PreferencesWindow*)>& act) {
    bool closedByItself = false;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<PreferencesWindow*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        act(dialog);
        closedByItself = !dialog->isVisible();
        if (!closedByItself)
            dialog->close();
    });
    [&] { QVERIFY(f.choose(MenuItems::FilePreferences)); }();
    return closedByItself;
}

// Every control in creation order: kind, caption and frame at the design size.
void TestPreferencesWindow::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("position");
    int position = 0;
    auto row = [&](const char* name, const char* kind, const char* caption, QRect frame) {
        QTest::newRow(name) << kind << caption << frame << position++;
    };
    row("DefaultLabel", "label", "Default values for a new window.", {20, 14, 426, 20});
    row("CloseItButton", "button", "Close", {366, 425, 80, 20});
    row("AutoPasteCheckBox", "box", "Auto paste to clipboard", {61, 403, 173, 20});
    row("AutoConvertCheckbox", "box", "Auto convert text", {61, 371, 138, 20});
    row("CapsCheckbox", "box", "Changes words in all CAPS", {61, 307, 191, 20});
    row("JLCheckBox", "box", "Join lines", {61, 275, 80, 20});
    row("FormattingLabel", "label", "Formatting:", {44, 243, 100, 20});
    row("ActionsLabel", "label", "Actions:", {44, 339, 100, 20});
    row("ERBracketCheckBox", "box", "[xx] references", {61, 205, 191, 20});
    row("ERParensCheckBox", "box", "(xx) references", {61, 173, 191, 20});
    row("TrailingCheckBox", "box", "Trailing book verse", {61, 141, 147, 20});
    row("LeadingCheckBox", "box", "Leading book verse", {61, 109, 147, 20});
    row("VNCheckBox", "box", "Verse numbers", {61, 78, 173, 20});
    row("TitleLinesBlankCheckBox", "box", "Title lines with blank line", {264, 173, 187, 20});
    row("TitleLinesCheckBox", "box", "Title lines", {264, 141, 100, 20});
    row("MSCheckBox", "box", "Multiple spaces", {264, 109, 124, 20});
    row("BLCheckBox", "box", "Blank lines", {264, 78, 93, 20});
    row("ActionsLabel1", "label", "Actions:", {44, 46, 100, 20});
}

void TestPreferencesWindow::controls() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, frame);
    QFETCH(int, position);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    PreferencesWindow w;
    auto* content = w.findChild<ControlSurface*>(QStringLiteral("ContentArea"));
    QVERIFY(content);
    const QList<QWidget*> all = content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(all.size(), 18);
    QWidget* control = all.at(position); // created in the order of the rows
    QCOMPARE(control->objectName(), name);
    QVERIFY(control->isEnabled() && !control->isHidden());
    QVERIFY(control->toolTip().isEmpty());
    if (kind == QLatin1String("label")) {
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->geometry(), frame);
    } else if (kind == QLatin1String("box")) {
        auto* box = qobject_cast<QCheckBox*>(control);
        QVERIFY(box);
        QCOMPARE(box->text(), caption);
        QCOMPARE(box->geometry(), frame);
        // The box shows the option the table pairs with its name.
        const OptionRow* row = OptionTable::byPreferencesBox(name);
        QVERIFY(row);
        QCOMPARE(w.optionBox(*row), box);
    } else {
        auto* button = qobject_cast<QPushButton*>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QVERIFY(button->isDefault());
        // As tall as the style wants, at the same distance from the bottom-right corner.
        QCOMPARE(button->geometry().right(), frame.right());
        QCOMPARE(button->geometry().bottom(), frame.bottom());
        QCOMPARE(button->geometry().left(), frame.left());
    }
}

void TestPreferencesWindow::window() {
    PreferencesWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Preferences"));
    QCOMPARE(w.size(), QSize(466, 465));
    QCOMPARE(w.minimumSize(), w.maximumSize()); // not resizable
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.isModal());
    QCOMPARE(OptionTable::rows().size(), 13);
    // The controls' frames count from the dialog's corner: the content area covers it exactly.
    auto* content = w.findChild<ControlSurface*>(QStringLiteral("ContentArea"));
    QVERIFY(content);
    QCOMPARE(content->geometry(), w.rect());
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
    QStringList expected;
    for (const WindowDesign::Control& d : PreferencesWindowDesign::design().controls)
        if (d.kind != WindowDesign::Kind::Label)
            expected << d.name;
    QCOMPARE(order, expected);
    QCOMPARE(order.mid(0, 3),
             (QStringList{"CloseItButton", "AutoPasteCheckBox", "AutoConvertCheckbox"}));
}

namespace {
// Which of the dialog's boxes shows which stored option.
const QList<QPair<QString, QString>> boxesAndKeys = {
    {"VNCheckBox", "leadingVerseNumbers"},
    {"LeadingCheckBox", "leadingBookVerse"},
    {"TrailingCheckBox", "trailingBookVerse"},
    {"ERParensCheckBox", "parensReferences"},
    {"ERBracketCheckBox", "bracketReferences"},
    {"BLCheckBox", "blankLines"},
    {"MSCheckBox", "multipleSpaces"},
    {"TitleLinesCheckBox", "titleLines"},
    {"TitleLinesBlankCheckBox", "titleLinesWithBlank"},
    {"JLCheckBox", "joinLines"},
    {"CapsCheckbox", "changecaps"},
    {"AutoConvertCheckbox", "autoConvert"},
    {"AutoPasteCheckBox", "autoPaste"},
};
} // namespace

// One option stored as something other than "true": only its own box opens unticked.
void TestPreferencesWindow::opensWithStoredValues_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    for (const auto& [boxName, key] : boxesAndKeys)
        QTest::newRow(qPrintable(key)) << boxName << key << "false";
    QTest::newRow("capitals, other text") << "CapsCheckbox"
                                          << "changecaps"
                                          << "TRUE!";
    QTest::newRow("capitals, empty") << "CapsCheckbox"
                                     << "changecaps"
                                     << "";
}

void TestPreferencesWindow::opensWithStoredValues() {
    QFETCH(QString, boxName);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    f.app->getPrefs()->setPreference(key, stored, false);
    PreferencesWindow w;
    const QList<QCheckBox*> boxes = w.findChildren<QCheckBox*>();
    QCOMPARE(boxes.size(), 13);
    for (QCheckBox* box : boxes)
        QVERIFY2(box->isChecked() == (box->objectName() != boxName), qPrintable(box->objectName()));
}

// Unticking one box and pressing Close stores "false" under that box's key and nothing else.
void TestPreferencesWindow::storesEachBoxUnderItsKey_data() {
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("key");
    for (const auto& [boxName, key] : boxesAndKeys)
        QTest::newRow(qPrintable(boxName)) << boxName << key;
}

void TestPreferencesWindow::storesEachBoxUnderItsKey() {
    QFETCH(QString, boxName);
    QFETCH(QString, key);
    const bool closed = usePreferences([&](PreferencesWindow* dialog) {
        dialog->findChild<QCheckBox*>(boxName)->setChecked(false);
        QTest::mouseClick(dialog->CloseItButton(), Qt::LeftButton);
    });
    QVERIFY(closed);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lectoria", "Lectoria");
    s.beginGroup(QStringLiteral("Lectoria2"));
    QCOMPARE(s.childKeys().size(), 13);
    for (const auto& pair : boxesAndKeys) {
        const QString& each = pair.second;
        const QString expected = each == key ? QStringLiteral("false") : QStringLiteral("true");
        QCOMPARE(s.value(each).toString(), expected);
        QCOMPARE(f.app->getPrefs()->getPreference(each), expected);
    }
    QVERIFY(!f.app->getPrefs()->isDirty());
    // A converter window opened afterwards starts with it.
    QVERIFY(f.choose(MenuItems::FileNewLectoriaWindow));
    QCOMPARE(f.windowsOf<LectoriaWindow>().size(), 1);
    LectoriaWindow* window = f.windowsOf<LectoriaWindow>().first();
    for (const OptionRow& row : OptionTable::rows())
        QCOMPARE(window->findChild<QCheckBox*>(row.converterBoxName)->isChecked(), row.key != key);
}

void TestPreferencesWindow::waysOfClosing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Close button") << "click" << true;
    QTest::newRow("Return") << "return" << true;
    QTest::newRow("Return in a box after Tab") << "tab, return" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("close box") << "closebox" << false;
}

void TestPreferencesWindow::waysOfClosing() {
    QFETCH(QString, how);
    QFETCH(bool, stored);
    const QByteArray before = storeBytes();
    const bool closed = usePreferences([&](PreferencesWindow* dialog) {
        dialog->AutoPasteCheckBox()->setChecked(false);
        dialog->VNCheckBox()->setChecked(false);
        if (how == QLatin1String("click"))
            QTest::mouseClick(dialog->CloseItButton(), Qt::LeftButton);
        else if (how == QLatin1String("return"))
            QTest::keyClick(dialog, Qt::Key_Return);
        else if (how == QLatin1String("tab, return")) {
            // Focus leaving the button must not take its default role away.
            AppFixture::activate(dialog);
            QWidget* button = dialog->CloseItButton();
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Tab);
            QWidget* box = QApplication::focusWidget();
            QCOMPARE(box, static_cast<QWidget*>(dialog->AutoPasteCheckBox()));
            QTest::keyClick(box, Qt::Key_Return);
        } else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
    });
    QVERIFY(closed);
    const QString expected = stored ? QStringLiteral("false") : QStringLiteral("true");
    QCOMPARE(f.app->getPrefs()->getPreference(QStringLiteral("autoPaste")), expected);
    QCOMPARE(f.app->getPrefs()->getPreference(QStringLiteral("leadingVerseNumbers")), expected);
    QVERIFY(!f.app->getPrefs()->isDirty());
    if (!stored)
        QCOMPARE(storeBytes(), before);
    QVERIFY(f.alerts.isEmpty());
}

// The store's folder can't be written for a while: Close reports it and keeps the dialog and
// the old options; once the folder can be written again, Close stores.
void TestPreferencesWindow::failedSaveThenSaveInOneRun() {
    const QByteArray before = storeBytes();
    blockStore(true);
    const bool closed = usePreferences([&](PreferencesWindow* dialog) {
        dialog->JLCheckBox()->setChecked(false);
        QTest::mouseClick(dialog->CloseItButton(), Qt::LeftButton);
    });
    QVERIFY(!closed);
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(f.alerts[0].message, QStringLiteral("Unable to save the Lectoria preferences."));
    QVERIFY(namesStoreAndReason(f.alerts[0].explanation));
    // The close box that ended the dialog stored nothing, in memory either.
    QCOMPARE(f.app->getPrefs()->getPreference(QStringLiteral("joinLines")), QStringLiteral("true"));

    blockStore(false);
    QCOMPARE(storeBytes(), before);
    f.alerts.clear();
    QVERIFY(usePreferences([&](PreferencesWindow* dialog) {
        QVERIFY(dialog->JLCheckBox()->isChecked());
        dialog->JLCheckBox()->setChecked(false);
        QTest::keyClick(dialog, Qt::Key_Return);
    }));
    QVERIFY(f.alerts.isEmpty());
    QSettings s(storeFile(), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("Lectoria2/joinLines")).toString(), QStringLiteral("false"));
    QCOMPARE(s.value(QStringLiteral("Lectoria2/blankLines")).toString(), QStringLiteral("true"));
}

// Stores that QSettings reads with a format error: reported once at start-up, never written in
// that run. What it could read of the group is used.
void TestPreferencesWindow::damagedStoreIsNeverWritten_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("groupRead"); // the group's autoPaste and joinLines (off) were read
    const QByteArray good = "autoPaste=false\njoinLines=false\n";
    QTest::newRow("line without =") << "[Lectoria2]\n" + good + "this line has no equals\n" << true;
    QTest::newRow("# comment") << "# written by hand\n[Lectoria2]\n" + good << true;
    QTest::newRow("damaged other group") << "[Other]\nno equals here\n[Lectoria2]\n" + good << true;
    QTest::newRow("unclosed group name") << "[Lectoria2\n" + good << true;
    QTest::newRow("binary") << QByteArray("\x00\x01\x02\x03[Lectoria2]\n", 17) + good << false;
}

void TestPreferencesWindow::damagedStoreIsNeverWritten() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, groupRead);
    restartOnStore(&contents);
    QCOMPARE(f.alertMessages(), QStringList{"Unable to open the Lectoria preferences."});
    QVERIFY(namesStoreAndReason(f.alerts[0].explanation));
    QCOMPARE(storeBytes(), contents);
    for (const OptionRow& row : OptionTable::rows()) {
        const bool off = groupRead && (row.key == QLatin1String("autoPaste") ||
                                       row.key == QLatin1String("joinLines"));
        QCOMPARE(f.app->getPrefs()->getPreference(row.key), KwString::Str(!off));
    }

    f.alerts.clear();
    QVERIFY(usePreferences([](PreferencesWindow* dialog) {
        dialog->CapsCheckbox()->setChecked(false);
        QTest::mouseClick(dialog->CloseItButton(), Qt::LeftButton);
    }));
    QVERIFY(f.alerts.isEmpty()); // reported once, at start-up
    QCOMPARE(storeBytes(), contents);
    // The choice still holds for the rest of the run.
    QCOMPARE(f.app->getPrefs()->getPreference(QStringLiteral("changecaps")),
             QStringLiteral("false"));
}

// A first start where nothing can be written: every option still starts on and the failure is
// reported; each Close that still can't save says so again and keeps the dialog open, and the
// first one that can saves.
void TestPreferencesWindow::firstStartWithUnwritableStore() {
    restartOnStore(nullptr, true);
    QCOMPARE(f.alerts.size(), 1);
    QCOMPARE(f.alerts[0].message, QStringLiteral("Unable to save the Lectoria preferences."));
    QVERIFY(namesStoreAndReason(f.alerts[0].explanation));

    f.alerts.clear();
    int ticked = 0;
    QVERIFY(!usePreferences([&](PreferencesWindow* dialog) {
        for (const OptionRow& row : OptionTable::rows())
            ticked += dialog->optionBox(row)->isChecked();
        dialog->MSCheckBox()->setChecked(false);
        QTest::mouseClick(dialog->CloseItButton(), Qt::LeftButton);
    }));
    QCOMPARE(ticked, 13);
    QCOMPARE(f.alertMessages(), QStringList{"Unable to save the Lectoria preferences."});
    QVERIFY(namesStoreAndReason(f.alerts[0].explanation));
    QVERIFY(QFileInfo(m_store->filePath(QStringLiteral("Lectoria"))).isFile());

    blockStore(false);
    f.alerts.clear();
    QVERIFY(usePreferences([&](PreferencesWindow* dialog) {
        dialog->MSCheckBox()->setChecked(false);
        QTest::mouseClick(dialog->CloseItButton(), Qt::LeftButton);
    }));
    QVERIFY(f.alerts.isEmpty());
    QVERIFY(!f.app->getPrefs()->isDirty());
    QSettings s(storeFile(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Lectoria2"));
    QCOMPARE(s.childKeys().size(), 13);
    for (const OptionRow& row : OptionTable::rows())
        QCOMPARE(s.value(row.key).toString(), row.key == QLatin1String("multipleSpaces")
                                                  ? QStringLiteral("false")
                                                  : QStringLiteral("true"));
}

void TestPreferencesWindow::commandShowsAFreshDialog() {
    QList<PreferencesWindow*> seen;
    for (int k = 0; k < 2; ++k)
        QVERIFY(usePreferences([&](PreferencesWindow* dialog) {
            seen << dialog;
            dialog->CloseItButton()->click();
        }));
    QCOMPARE(seen.size(), 2);
    QVERIFY(f.alerts.isEmpty());
}

QTEST_MAIN(TestPreferencesWindow)
#include "tst_preferenceswindow.moc"
