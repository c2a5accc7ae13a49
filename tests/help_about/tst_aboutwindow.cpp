/*
 * Tests the About window: its built controls and fixed size, the version text, and how its size
 * follows the splash picture found in the resources folder. It also checks that the version label
 * is drawn over that picture, that the application keeps and reuses one instance, that quitting
 * works, that menu keys work with the window in front, and the optional close timer. init and
 * cleanup clear the named-picture cache and the resources override around each test. usePictures
 * points the override at a temporary folder, and m_pictures keeps that folder until cleanup.
 */
#include "platform/MenuItems.h"
#include "tests/core/AppFixture.h"

#include "core/NamedPictures.h"
#include "help_about/AboutWindow.h"
#include "help_about/Guidepost.h"
#include "platform/ResourcesFolder.h"
#include "scrapboard/ScrapboardWindow.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTimer>

// The About window over the splash picture, its size, its one instance and its close timer.
// Also run on a double-resolution screen, where the picture has twice as many pixels.
class TestAboutWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void builtWindow();
    void versionText_data();
    void versionText();
    void sizeFollowsThePicture_data();
    void sizeFollowsThePicture();
    void versionIsDrawnOverThePicture_data();
    void versionIsDrawnOverThePicture();
    void aboutCommandShowsOneWindow();
    void quittingClosesTheWindow();
    void menuKeysWorkWithAboutInFront_data();
    void menuKeysWorkWithAboutInFront();
    void closeTimer_data();
    void closeTimer();

private:
    // A resources folder holding only the splash picture(s) given.
    void usePictures(const QList<QSize>& plainAndDouble);

    AppFixture f;
    // Holds the folder made by usePictures. The folder lives until cleanup resets this pointer,
    // which happens after the override is cleared.
    std::unique_ptr<QTemporaryDir> m_pictures;
};

void TestAboutWindow::init() {
    f.start();
    // The cache is cleared before each test so a picture loaded under an earlier override is not
    // reused.
    NamedPictures::forgetAll();
    ResourcesFolder::setOverride(QString());
}

void TestAboutWindow::cleanup() {
    f.stop();
    ResourcesFolder::setOverride(QString());
    NamedPictures::forgetAll();
    // versionText sets the application version. Clearing it here keeps later tests from seeing
    // that value.
    QCoreApplication::setApplicationVersion(QString());
    m_pictures.reset();
}

void TestAboutWindow::usePictures(const QList<QSize>& sizes) {
    m_pictures = std::make_unique<QTemporaryDir>();
    const QStringList names = {QStringLiteral("SplashScreen.png"),
                               QStringLiteral("SplashScreen@2x.png")};
    for (int i = 0; i < sizes.size(); ++i) {
        QImage picture(sizes[i], QImage::Format_RGB32);
        picture.fill(QColor(20, 30, 60));
        // A failed save returns from this helper only. That is why its callers check
        // QTest::currentTestFailed before going on.
        QVERIFY(picture.save(m_pictures->filePath(names[i])));
    }
    ResourcesFolder::setOverride(m_pictures->path());
}

void TestAboutWindow::builtWindow() {
    AboutWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("About Lectoria"));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowFullscreenButtonHint));
    // Not resizable.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!window.backdrop().isNull());

    QStringList controls;
    // Controls are the named widgets and timers; Qt's own parts carry no name or a "qt_" one,
    // and the content area they stand on is the window's.
    for (QObject* child : window.findChildren<QObject*>()) {
        // Only widgets and timers count, so layouts and other plain QObject children are left out.
        const bool control = qobject_cast<QWidget*>(child) || qobject_cast<QTimer*>(child);
        if (control && !child->objectName().isEmpty() && child != window.centralWidget() &&
            !child->objectName().startsWith(QLatin1String("qt_")))
            controls << child->objectName();
    }
    // The comparison is order-sensitive, so the three named controls must come back from
    // findChildren in this order.
    QCOMPARE(controls, (QStringList{"DisplayCanvas", "VersionNumber", "CloseTimer"}));

    QWidget* canvas = window.DisplayCanvas();
    // The canvas frame is 602x344 points, the same size the window has with the shipped picture in
    // sizeFollowsThePicture.
    QCOMPARE(canvas->geometry(), QRect(0, 0, 602, 344));
    QCOMPARE(canvas->focusPolicy(), Qt::NoFocus);
    QVERIFY(!canvas->autoFillBackground());

    QLabel* label = window.VersionNumber();
    // Over the canvas, within its frame (the drawing test below shows it is not covered).
    QCOMPARE(label->parentWidget(), canvas->parentWidget());
    QVERIFY(canvas->geometry().contains(label->geometry()));
    QCOMPARE(label->geometry(), QRect(45, 95, 221, 20));
    QVERIFY(label->font().bold());
    QVERIFY(!label->autoFillBackground());
    QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
    // The same light colour in all three palette groups keeps the text unchanged whether the
    // window is active, inactive or disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(label->palette().color(group, QPalette::WindowText), QColor(0xE9, 0xEE, 0xF4));
    // The whole version fits in the label.
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());

    QTimer* timer = window.CloseTimer();
    QCOMPARE(timer->interval(), 3000);
    QVERIFY(timer->isSingleShot());
    // After a plain construction the timer is idle; closeTimer covers when it starts.
    QVERIFY(!timer->isActive());
}

void TestAboutWindow::versionText_data() {
    QTest::addColumn<QString>("applicationVersion");
    QTest::addColumn<QString>("shown");
    QTest::newRow("reported by the application") << "9.8.7"
                                                 << "Version 9.8.7";
    // An empty application version falls back to LECTORIA_VERSION. That macro joins "Version " as
    // an adjacent string literal at compile time.
    QTest::newRow("not reported") << ""
                                  << "Version " LECTORIA_VERSION;
}

void TestAboutWindow::versionText() {
    QFETCH(QString, applicationVersion);
    QFETCH(QString, shown);
    QCoreApplication::setApplicationVersion(applicationVersion);
    AboutWindow window;
    QCOMPARE(window.VersionNumber()->text(), shown);
}

// Sizes in points: a double-resolution picture counts at half its pixels.
void TestAboutWindow::sizeFollowsThePicture_data() {
    QTest::addColumn<QList<QSize>>("pictures");
    QTest::addColumn<QSize>("windowSize");
    // An empty list adds nothing to init's empty override, so the shipped picture gives 602x344.
    QTest::newRow("shipped picture") << QList<QSize>{} << QSize(602, 344);
    QTest::newRow("smaller picture") << QList<QSize>{{300, 200}} << QSize(300, 200);
    QTest::newRow("larger picture") << QList<QSize>{{800, 500}} << QSize(800, 500);
    // With both files present, the @2x picture's 600x400 pixels are 300x200 points, the same as
    // the plain picture, so the window is 300x200.
    QTest::newRow("with a double-resolution picture")
        << QList<QSize>{{300, 200}, {600, 400}} << QSize(300, 200);
    QTest::newRow("no picture") << QList<QSize>{QSize()} << QSize(602, 344);
}

void TestAboutWindow::sizeFollowsThePicture() {
    QFETCH(QList<QSize>, pictures);
    QFETCH(QSize, windowSize);
    if (!pictures.isEmpty()) {
        // An invalid first size turns into an empty list, which gives an empty folder. With no
        // picture found, the window keeps 602x344.
        usePictures(pictures.first().isValid() ? pictures : QList<QSize>{});
        if (QTest::currentTestFailed())
            return;
    }
    AboutWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), windowSize);
    // The canvas keeps its design frame whatever the window size. With a 300x200 window, for
    // example, it reaches past the window's edges.
    QCOMPARE(window.DisplayCanvas()->geometry(), QRect(0, 0, 602, 344));
    // The user can't resize it.
    window.resize(windowSize + QSize(50, 50));
    QCOMPARE(window.size(), windowSize);
}

// What the user sees: the light version text over the dark picture, and the picture itself
// everywhere else, showing through the canvas.
void TestAboutWindow::versionIsDrawnOverThePicture_data() {
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("shipped picture") << true;
    QTest::newRow("no picture") << false;
}

void TestAboutWindow::versionIsDrawnOverThePicture() {
    QFETCH(bool, withPicture);
    if (!withPicture) {
        usePictures({});
        if (QTest::currentTestFailed())
            return;
    }
    AboutWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.grab().toImage();
    // The grab is taken at the screen's device pixel ratio, so at() scales point coordinates to
    // pixels. At ratio 2, point (20, 250) reads pixel (40, 500).
    const qreal ratio = shot.devicePixelRatio();
    auto at = [&](const QImage& image, int x, int y) {
        return image.pixelColor(qRound(x * ratio), qRound(y * ratio));
    };
    const QRect label = window.VersionNumber()->geometry();
    int lightPixels = 0;
    // Scans the left 60 points of every row of the label. More than 20 pixels with lightness over
    // 180 show the version text was drawn and is not hidden under the canvas.
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x < label.left() + 60; ++x)
            if (at(shot, x, y).lightness() > 180)
                ++lightPixels;
    QVERIFY2(lightPixels > 20, qPrintable(QString::number(lightPixels)));
    // Away from the label the window shows exactly the picture (or a dark ground without it).
    for (const QPoint& p : {QPoint(20, 250), QPoint(300, 20), QPoint(560, 320)}) {
        const QColor shown = at(shot, p.x(), p.y());
        if (withPicture) {
            // The backdrop is read through the same at(), with the grab's ratio, so the picture
            // and the screen are compared at the same scale.
            const QImage picture = window.backdrop().toImage();
            QCOMPARE(shown, at(picture, p.x(), p.y()));
        } else {
            // Without a picture, each of the three points must be dark, with lightness under 80.
            QVERIFY(shown.lightness() < 80);
        }
    }
}

void TestAboutWindow::aboutCommandShowsOneWindow() {
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    AboutWindow* window = f.app->aboutWindow();
    QVERIFY(window && window->isVisible());
    const QString text = window->VersionNumber()->text();
    const QSize size = window->size();
    // close() returns false: the window refuses the close and only hides.
    QVERIFY(!window->close());
    QVERIFY(!window->isVisible());
    // Deferred deletes are run so that any deleteLater from the close takes effect before the
    // application's pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.app->aboutWindow(), window);

    // Choosing About twice reuses the one window. Its text and size are unchanged, only one
    // AboutWindow exists, and it comes first in the application's window list.
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    QCOMPARE(f.app->aboutWindow(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->VersionNumber()->text(), text);
    QCOMPARE(window->size(), size);
    QCOMPARE(f.windowsOf<AboutWindow>().size(), 1);
    QCOMPARE(f.app->windows().at(0), static_cast<QWidget*>(window));
}

void TestAboutWindow::quittingClosesTheWindow() {
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    QPointer<AboutWindow> window = f.app->aboutWindow();
    // Quitting with About open must end with exit code 0 and no alert. The QPointer lets the
    // checks pass whether the window was deleted or only hidden.
    f.app->requestQuit();
    QCOMPARE(f.exitCodes, QList<int>{0});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window || !window->isVisible());
    QVERIFY(f.alerts.isEmpty());
}

// The window shows no menu bar, yet the application's keys work while it is in front.
void TestAboutWindow::menuKeysWorkWithAboutInFront_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+H: help") << int(Qt::Key_H);
    QTest::newRow("Ctrl+Q: quit") << int(Qt::Key_Q);
    QTest::newRow("Ctrl+N: new scrapboard") << int(Qt::Key_N);
    QTest::newRow("Ctrl+W: close") << int(Qt::Key_W);
}

void TestAboutWindow::menuKeysWorkWithAboutInFront() {
    QFETCH(int, key);
    QVERIFY(f.choose(MenuItems::HelpAboutLectoria));
    AboutWindow* window = f.app->aboutWindow();
    QVERIFY(window);
    // The window is activated so the key clicks below reach it while it is in front.
    AppFixture::activate(window);
    // Even without a menu bar, each Ctrl key below must still run its command.
    QVERIFY(!window->menuWidget());
    QCOMPARE(window->size(), QSize(602, 344));

    QTest::keyClick(window, Qt::Key(key), Qt::ControlModifier);
    switch (key) {
    case Qt::Key_H:
        QVERIFY(Guidepost::helpWindow() && Guidepost::helpWindow()->isVisible());
        break;
    case Qt::Key_Q:
        QCOMPARE(f.exitCodes, QList<int>{0});
        break;
    case Qt::Key_N:
        QCOMPARE(f.windowsOf<ScrapboardWindow>().size(), 1);
        break;
    case Qt::Key_W:
        QVERIFY(!window->isVisible());
        // Ctrl+W only hides the window; the application keeps the same instance.
        QCOMPARE(f.app->aboutWindow(), window);
        break;
    }
}

void TestAboutWindow::closeTimer_data() {
    QTest::addColumn<int>("construction"); // 0 plain, 1 autoClose false, 2 autoClose true
    QTest::addColumn<bool>("closesItself");
    QTest::newRow("plain") << 0 << false;
    QTest::newRow("autoClose false") << 1 << false;
    QTest::newRow("autoClose true") << 2 << true;
}

void TestAboutWindow::closeTimer() {
    QFETCH(int, construction);
    QFETCH(bool, closesItself);
    QElapsedTimer clock;
    clock.start();
    // The unique_ptr deletes the window at the end of each row, including the rows that return
    // early.
    std::unique_ptr<AboutWindow> window;
    // Code 0 uses the default constructor; codes 1 and 2 pass autoClose as false and true.
    if (construction == 0)
        window = std::make_unique<AboutWindow>();
    else
        window = std::make_unique<AboutWindow>(construction == 2);
    window->show();
    QCOMPARE(window->CloseTimer()->isActive(), closesItself);
    if (!closesItself)
        return;
    // The timer starts on show with its 3000 ms interval, so at most 3000 ms remain.
    QCOMPARE(window->CloseTimer()->remainingTime() <= 3000, true);
    // Waits up to 5000 ms for the hide. The clock, started before construction, must then read at
    // least 2900 ms, a 100 ms margin under the interval, so the window did not close early.
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
    QVERIFY(clock.elapsed() >= 2900);
    // It fired once: the timer, a single shot, is off, and the window, only hidden, can be shown
    // again.
    QVERIFY(window->CloseTimer()->isSingleShot());
    QVERIFY(!window->CloseTimer()->isActive());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(window->isVisible());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
