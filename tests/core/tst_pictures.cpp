/*
 * Tests the named picture accessors and NamedPictures::load, then the pictures shipped in the
 * source tree. init points ResourcesFolder at a fresh temporary folder and forgets all kept
 * pictures, so each test writes the PNGs it needs and no picture carries over between tests. The
 * tests check that each accessor reads its own file, keeps a picture once it has read one, looks
 * again after a failed read, and picks the "@2x" file by the screen's pixel ratio. The shipped
 * files are read straight from their folder and checked for size, transparent corners and contrast
 * behind the About window's version text.
 */
#include "core/NamedPictures.h"
#include "platform/ResourcesFolder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// One row per accessor: its picture name, the accessor, and the size of the shipped plain picture.
// The "@2x" file is expected at twice that size.
struct Accessor {
    const char* name;
    QPixmap (*get)();
    QSize size; // of the shipped picture, in points
};

// This table drives three data slots. In shippedPictures_data, every entry except SplashScreen is
// expected to have transparent corners.
const Accessor accessors[] = {
    {"DragArrow", DragArrow, QSize(32, 32)},
    {"SplashScreen", SplashScreen, QSize(602, 344)},
    {"HelpHomeButton", HelpHomeButton, QSize(32, 32)},
    {"HelpBackButton", HelpBackButton, QSize(32, 32)},
    {"HelpForwardButton", HelpForwardButton, QSize(32, 32)},
    {"HelpSizeDownButton", HelpSizeDownButton, QSize(32, 32)},
    {"HelpSizeUpButton", HelpSizeUpButton, QSize(32, 32)},
};

// The build macro and the literal join into one path. These pictures are read from the source tree
// with QImage, so the ResourcesFolder override set in init does not affect them.
const QString shippedFolder = QStringLiteral(LECTORIA_SOURCE_RESOURCES "/pictures");

// WCAG relative luminance of an sRGB colour.
double luminance(QRgb rgb) {
    // Turns a 0–255 channel into linear light: 255 → 1.0, and 10 → 0.039 → 0.039 / 12.92 ≈ 0.003.
    // Pure white therefore weighs 0.2126 + 0.7152 + 0.0722 = 1.0.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void eachAccessorReadsItsOwnPicture_data();
    void eachAccessorReadsItsOwnPicture();
    void keptPictureIsReadOnce();
    void unavailablePictureIsLookedForAgain_data();
    void unavailablePictureIsLookedForAgain();
    void readingOnePictureReadsNoOther();
    void doubleResolutionVariant_data();
    void doubleResolutionVariant();
    void accessorFollowsTheScreen();
    void shippedPictures_data();
    void shippedPictures();
    void splashIsDarkUnderTheVersionText();

private:
    void writePicture(const QString& fileName, QSize size, QColor colour);
    void writeGarbage(const QString& fileName);

    std::unique_ptr<QTemporaryDir> m_resources;
};

// The override is set before forgetAll, so the next read of any picture looks in this empty folder
// and not in a picture kept from an earlier test.
void TestPictures::init() {
    m_resources = std::make_unique<QTemporaryDir>();
    QVERIFY(m_resources->isValid());
    ResourcesFolder::setOverride(m_resources->path());
    NamedPictures::forgetAll();
}

// The override is cleared and kept pictures are forgotten before the temporary folder and its
// files are deleted.
void TestPictures::cleanup() {
    ResourcesFolder::setOverride(QString());
    NamedPictures::forgetAll();
    m_resources.reset();
}

void TestPictures::writePicture(const QString& fileName, QSize size, QColor colour) {
    // A QVERIFY failure inside this helper returns only from the helper. The calling test records
    // the failure and carries on.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(QDir(m_resources->path()).filePath(fileName), "PNG"));
}

void TestPictures::writeGarbage(const QString& fileName) {
    QFile file(QDir(m_resources->path()).filePath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file exists but holds no PNG data, so decoding it fails.
    file.write("not a picture at all");
}

void TestPictures::eachAccessorReadsItsOwnPicture_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(accessors)); ++i)
        QTest::newRow(accessors[i].name) << i;
}

// Every picture gets its own size, so an accessor that reads another's file shows.
void TestPictures::eachAccessorReadsItsOwnPicture() {
    QFETCH(int, index);
    // Accessor i gets a picture of 10+i by 20+i. For example, index 2 (HelpHomeButton) must come
    // back 12 by 22.
    for (int i = 0; i < int(std::size(accessors)); ++i)
        writePicture(QString::fromLatin1(accessors[i].name) + ".png", QSize(10 + i, 20 + i),
                     Qt::red);
    const QPixmap picture = accessors[index].get();
    QCOMPARE(picture.size(), QSize(10 + index, 20 + index));
}

void TestPictures::keptPictureIsReadOnce() {
    writePicture("DragArrow.png", QSize(32, 32), Qt::red);
    const QPixmap first = DragArrow();
    QVERIFY(!first.isNull());

    // Changing or removing the file later must not reach the kept picture.
    writePicture("DragArrow.png", QSize(8, 8), Qt::blue);
    const QPixmap second = DragArrow();
    QVERIFY(QFile::remove(QDir(m_resources->path()).filePath("DragArrow.png")));
    const QPixmap third = DragArrow();
    // An equal cacheKey shows the same kept pixmap came back. It was not read again from the
    // changed file, nor lost when the file was removed.
    QCOMPARE(second.cacheKey(), first.cacheKey());
    QCOMPARE(third.cacheKey(), first.cacheKey());
    QCOMPARE(third.size(), QSize(32, 32));
}

void TestPictures::unavailablePictureIsLookedForAgain_data() {
    QTest::addColumn<bool>("fileThere");
    QTest::newRow("missing file") << false;
    QTest::newRow("unreadable file") << true;
}

void TestPictures::unavailablePictureIsLookedForAgain() {
    QFETCH(bool, fileThere);
    if (fileThere)
        writeGarbage("SplashScreen.png");
    // Two null results in a row, then a hit once the file is valid: a failed read is not kept. The
    // equal cacheKey in the last check shows that the successful read is kept.
    QVERIFY(SplashScreen().isNull());
    QVERIFY(SplashScreen().isNull());

    writePicture("SplashScreen.png", QSize(602, 344), Qt::darkBlue);
    const QPixmap found = SplashScreen();
    QCOMPARE(found.size(), QSize(602, 344));
    QCOMPARE(SplashScreen().cacheKey(), found.cacheKey());
}

void TestPictures::readingOnePictureReadsNoOther() {
    writePicture("HelpHomeButton.png", QSize(32, 32), Qt::red);
    writePicture("HelpBackButton.png", QSize(32, 32), Qt::red);
    QVERIFY(!HelpHomeButton().isNull());

    // Back is rewritten after Home was read. Getting 24 by 24 green shows that reading Home did
    // not also load and keep Back.
    writePicture("HelpBackButton.png", QSize(24, 24), Qt::green);
    const QPixmap back = HelpBackButton();
    QCOMPARE(back.size(), QSize(24, 24));
    QCOMPARE(back.toImage().pixelColor(0, 0), QColor(Qt::green));
}

void TestPictures::doubleResolutionVariant_data() {
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("variant"); // "", "good" or "garbage"
    QTest::addColumn<qreal>("screenRatio");
    QTest::addColumn<QSize>("pixels"); // an empty size: no picture
    QTest::addColumn<qreal>("pictureRatio");
    // Any ratio above 1 takes the "@2x" file at ratio 2.0: a 1.5 screen still gets 32 pixels at
    // ratio 2.0. Without a readable plain picture the result is null, even when the variant
    // exists.
    QTest::newRow("ordinary screen") << true << "good" << 1.0 << QSize(16, 16) << 1.0;
    QTest::newRow("double screen") << true << "good" << 2.0 << QSize(32, 32) << 2.0;
    QTest::newRow("fractional screen") << true << "good" << 1.5 << QSize(32, 32) << 2.0;
    QTest::newRow("no variant") << true << "" << 2.0 << QSize(16, 16) << 1.0;
    QTest::newRow("unreadable variant") << true << "garbage" << 2.0 << QSize(16, 16) << 1.0;
    QTest::newRow("variant without plain") << false << "good" << 2.0 << QSize() << 0.0;
}

void TestPictures::doubleResolutionVariant() {
    QFETCH(bool, plain);
    QFETCH(QString, variant);
    QFETCH(qreal, screenRatio);
    QFETCH(QSize, pixels);
    QFETCH(qreal, pictureRatio);
    if (plain)
        writePicture("HelpSizeUpButton.png", QSize(16, 16), Qt::red);
    if (variant == "good")
        writePicture("HelpSizeUpButton@2x.png", QSize(32, 32), Qt::blue);
    else if (variant == "garbage")
        writeGarbage("HelpSizeUpButton@2x.png");

    const QPixmap picture =
        NamedPictures::load(m_resources->path(), QStringLiteral("HelpSizeUpButton"), screenRatio);
    if (pixels.isEmpty()) {
        QVERIFY(picture.isNull());
        return;
    }
    QCOMPARE(picture.size(), pixels);
    QCOMPARE(picture.devicePixelRatio(), pictureRatio);
    // Device-independent size is pixels divided by ratio: 32 / 2.0 = 16, the same as the plain
    // picture at 1.0.
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(16, 16));
}

// Run once as it comes and once with QT_SCALE_FACTOR=2 (see CMakeLists.txt).
void TestPictures::accessorFollowsTheScreen() {
    writePicture("HelpForwardButton.png", QSize(32, 32), Qt::red);
    writePicture("HelpForwardButton@2x.png", QSize(64, 64), Qt::blue);
    // Under QT_SCALE_FACTOR=2 the ratio is 2, so the 64-pixel variant at ratio 2.0 shows at 32
    // points.
    const bool doubleScreen = qGuiApp->devicePixelRatio() > 1.0;
    const QPixmap picture = HelpForwardButton();
    QCOMPARE(picture.devicePixelRatio(), doubleScreen ? 2.0 : 1.0);
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(32, 32));
}

void TestPictures::shippedPictures_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("transparentCorners");
    for (const Accessor& accessor : accessors)
        QTest::newRow(accessor.name) << QString::fromLatin1(accessor.name) << accessor.size
                                     << (QByteArray(accessor.name) != "SplashScreen");
}

// The About window takes its size from the splash, the drag centres the arrow under the pointer
// and the toolbar expects square icons; each double variant must match its plain picture.
void TestPictures::shippedPictures() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, transparentCorners);
    for (const qreal scale : {1.0, 2.0}) {
        // The "@2x" file must be exactly twice the plain size: SplashScreen@2x is 1204 by 688.
        const QString file = QDir(shippedFolder).filePath(name + (scale > 1 ? "@2x.png" : ".png"));
        const QImage image(file);
        QVERIFY2(!image.isNull(), qPrintable(file));
        QCOMPARE(image.size(), size * scale);
        const QList<QPoint> corners{{0, 0},
                                    {image.width() - 1, 0},
                                    {0, image.height() - 1},
                                    {image.width() - 1, image.height() - 1}};
        for (const QPoint& corner : corners)
            QCOMPARE(qAlpha(image.pixel(corner)) == 0, transparentCorners);
    }
}

// The About window writes its version text in light E9EEF4 at 45,95 (221 by 20) straight over
// the splash: every pixel behind it must keep that text readable.
void TestPictures::splashIsDarkUnderTheVersionText() {
    const double textLuminance = luminance(qRgb(0xE9, 0xEE, 0xF4));
    for (const int scale : {1, 2}) {
        const QImage splash(
            QDir(shippedFolder).filePath(scale > 1 ? "SplashScreen@2x.png" : "SplashScreen.png"));
        QVERIFY(!splash.isNull());
        // At scale 2 the text area starts at 90,190 and is 442 by 40 pixels.
        const QRect textArea(QPoint(45, 95) * scale, QSize(221, 20) * scale);
        // 100 is above any reachable ratio; the highest is (1 + 0.05) / (0 + 0.05) = 21 for white
        // on black.
        double worst = 100;
        for (int y = textArea.top(); y <= textArea.bottom(); ++y)
            for (int x = textArea.left(); x <= textArea.right(); ++x)
                worst = std::min(worst,
                                 (textLuminance + 0.05) / (luminance(splash.pixel(x, y)) + 0.05));
        // Each pixel in the area must reach a ratio of at least 7. The message gives the lowest
        // one found.
        QVERIFY2(worst >= 7.0, qPrintable(QStringLiteral("contrast %1").arg(worst)));
    }
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
