// Draws Lectoria's pictures (resources/pictures, plain and @2x) and its application icon
// (resources/icons/hicolor). Everything is drawn with QPainter in points, once per scale, so the
// double-resolution pictures are redrawn rather than enlarged.
//
// Usage: draw_pictures <resources folder>

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cmath>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

// The house colours: a night-blue ground, parchment pages, a leather cover and gilt lettering.
const QColor nightDeep(0x0b, 0x14, 0x25);
const QColor night(0x19, 0x29, 0x47);
const QColor parchment(0xf6, 0xee, 0xda);
const QColor parchmentShade(0xd9, 0xc6, 0x9c);
const QColor pageEdge(0xc4, 0xae, 0x80);
const QColor ink(0x6b, 0x5d, 0x48);
const QColor rubric(0xa3, 0x2f, 0x35);
const QColor leather(0x6e, 0x1f, 0x2a);
const QColor leatherDark(0x43, 0x10, 0x18);
const QColor giltLight(0xf4, 0xda, 0x98);
const QColor gilt(0xd2, 0xa9, 0x5a);
const QColor giltDark(0x8f, 0x6a, 0x2c);
const QColor badgeLight(0x5a, 0x93, 0xe0);
const QColor badgeDark(0x1f, 0x4c, 0x97);
const QColor badgeRim(0x17, 0x37, 0x6e);

QString titleFamily = QStringLiteral("serif");
QString textFamily = QStringLiteral("serif");

bool render(const QString& path, QSize size, qreal scale, const Draw& draw) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);
    p.scale(scale, scale);
    draw(p);
    p.end();
    const bool saved = image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG", 9);
    QTextStream(stdout) << (saved ? "wrote " : "FAILED ") << path << '\n';
    return saved;
}

// A point on a cubic Bézier curve.
QPointF cubic(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d, qreal t) {
    const qreal u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

QPointF mix(const QPointF& a, const QPointF& b, qreal t) {
    return a + (b - a) * t;
}

// ---------------------------------------------------------------------------------------------
// The open book, drawn in a box 300 by 200 whose spine stands at x 150.

struct PageEdges {
    // Top and bottom edge of the left page, each a cubic from the spine to the outer edge.
    QPointF top[4]{{150, 34}, {118, 12}, {52, 6}, {8, 20}};
    QPointF bottom[4]{{150, 184}, {120, 166}, {52, 160}, {8, 170}};
};

QPainterPath leftPage(const PageEdges& e) {
    QPainterPath path(e.top[0]);
    path.cubicTo(e.top[1], e.top[2], e.top[3]);
    path.cubicTo(e.top[3] + QPointF(-4, 50), e.bottom[3] + QPointF(-4, -50), e.bottom[3]);
    path.cubicTo(e.bottom[2], e.bottom[1], e.bottom[0]);
    path.closeSubpath();
    return path;
}

QPainterPath mirrored(const QPainterPath& path) {
    return QTransform(-1, 0, 0, 1, 300, 0).map(path);
}

// Lines of writing across one page, following the curl of the paper; a red heading and a red
// verse mark here and there, as a printed Bible has them.
void drawWriting(QPainter& p, const PageEdges& e, bool right, int detail) {
    const int lines = detail >= 2 ? 13 : 6;
    const qreal width = detail >= 2 ? 1.6 : 3.2;
    quint32 state = right ? 977 : 313;
    const auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xffff) / 65535.0;
    };
    const QTransform flip = right ? QTransform(-1, 0, 0, 1, 300, 0) : QTransform();
    for (int i = 0; i < lines; ++i) {
        const qreal t = (i + 1.25) / (lines + 1.6);
        QPointF c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = mix(e.top[k], e.bottom[k], t);
        const bool heading = (i == 0);
        // Positions along the line in reading order, 0 at its start; the left page reads from
        // its outer edge toward the spine, the right page from the spine outward.
        qreal start = 0.1, end = 0.9;
        if (heading) {
            start = 0.32;
            end = 0.68;
        } else if (i == lines - 1 || (detail >= 2 && i == 6)) {
            end = 0.5 + 0.2 * next(); // the last line of a paragraph stops short
        }
        const auto along = [right](qreal reading) { return right ? reading : 1 - reading; };
        // Words: runs of the line with small gaps between them.
        qreal u = start;
        bool first = true;
        while (u < end) {
            const qreal word = detail >= 2 ? 0.05 + 0.09 * next() : end - u;
            const qreal stop = std::min(end, u + word);
            QPainterPath run;
            for (int s = 0; s <= 8; ++s) {
                const qreal at = along(u + (stop - u) * s / 8);
                const QPointF point = flip.map(cubic(c[0], c[1], c[2], c[3], at));
                if (s == 0)
                    run.moveTo(point);
                else
                    run.lineTo(point);
            }
            // A verse number opens some lines.
            const bool verseMark = detail >= 2 && !heading && first && i % 4 == (right ? 1 : 2);
            QColor colour = heading || verseMark ? rubric : ink;
            colour.setAlphaF(heading ? 0.85 : 0.7);
            const qreal penWidth = heading ? width * 1.15 : width;
            if (verseMark) {
                // A short red mark, then the rest of the word in ink.
                p.strokePath(run, QPen(ink, penWidth, Qt::SolidLine, Qt::RoundCap));
                QPainterPath mark;
                const QPointF a = flip.map(cubic(c[0], c[1], c[2], c[3], along(u)));
                const QPointF b = flip.map(cubic(c[0], c[1], c[2], c[3], along(u + 0.025)));
                mark.moveTo(a);
                mark.lineTo(b);
                p.strokePath(mark, QPen(rubric, penWidth * 1.3, Qt::SolidLine, Qt::RoundCap));
                first = false;
                u = stop + 0.025;
                continue;
            }
            p.strokePath(run, QPen(colour, penWidth, Qt::SolidLine, Qt::RoundCap));
            first = false;
            u = stop + (detail >= 2 ? 0.025 : 1);
        }
    }
}

void drawOpenBook(QPainter& p, const QRectF& box, int detail) {
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 300.0, box.height() / 200.0);

    const PageEdges e;
    const QPainterPath left = leftPage(e);
    const QPainterPath right = mirrored(left);

    // The leather cover, a little larger than the pages and lower.
    QPainterPath cover = QTransform::fromTranslate(-9, 12).map(left);
    cover = cover.united(mirrored(cover));
    QPainterPath spine;
    spine.addRect(QRectF(140, 150, 20, 46));
    cover = cover.united(spine);
    QLinearGradient coverFill(0, 20, 0, 200);
    coverFill.setColorAt(0, leather.lighter(115));
    coverFill.setColorAt(1, leatherDark);
    p.fillPath(cover, coverFill);
    p.strokePath(cover, QPen(giltDark, 1.2));

    // The block of pages below the open leaves.
    const int layers = detail >= 2 ? 4 : 2;
    for (int k = layers; k >= 1; --k) {
        // Each layer lower and a little wider, pinned at the spine so no gap opens there.
        const qreal widen = 1 + 0.008 * k;
        const QPainterPath l = QTransform(widen, 0, 0, 1, 150 * (1 - widen), 2.2 * k).map(left);
        const QColor shade = parchmentShade.darker(100 + 6 * k);
        p.fillPath(l, shade);
        p.fillPath(mirrored(l), shade);
        if (detail >= 2) {
            p.strokePath(l, QPen(pageEdge.darker(110), 0.6));
            p.strokePath(mirrored(l), QPen(pageEdge.darker(110), 0.6));
        }
    }

    // A ribbon marker, coming out from between the leaves and the block below them.
    if (detail >= 1) {
        QPainterPath ribbon;
        ribbon.moveTo(145.5, 170);
        ribbon.cubicTo(147, 186, 153, 200, 156.5, 217);
        ribbon.lineTo(161.5, 211.5);
        ribbon.lineTo(166, 218.5);
        ribbon.cubicTo(162.5, 200, 157.5, 186, 154.5, 170);
        ribbon.closeSubpath();
        QLinearGradient ribbonFill(147, 0, 171, 0);
        ribbonFill.setColorAt(0, rubric.darker(130));
        ribbonFill.setColorAt(0.5, rubric.lighter(115));
        ribbonFill.setColorAt(1, rubric.darker(150));
        p.fillPath(ribbon, ribbonFill);
    }

    // The two open leaves: shaded toward the spine, where the paper dips into the gutter.
    for (const bool isRight : {false, true}) {
        const QPainterPath& page = isRight ? right : left;
        QLinearGradient fill(isRight ? QPointF(150, 0) : QPointF(150, 0),
                             isRight ? QPointF(292, 0) : QPointF(8, 0));
        fill.setColorAt(0.0, parchmentShade.darker(112));
        fill.setColorAt(0.12, parchmentShade);
        fill.setColorAt(0.35, parchment);
        fill.setColorAt(0.85, parchment);
        fill.setColorAt(1.0, parchmentShade.lighter(104));
        p.fillPath(page, fill);
        if (detail >= 1)
            drawWriting(p, e, isRight, detail);
        p.strokePath(page, QPen(pageEdge, detail >= 2 ? 0.9 : 1.6));
    }

    // The gutter's shadow along the spine.
    QLinearGradient gutter(138, 0, 162, 0);
    gutter.setColorAt(0, QColor(0, 0, 0, 0));
    gutter.setColorAt(0.5, QColor(70, 45, 20, 90));
    gutter.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillPath(left.united(right), gutter);

    p.restore();
}

// A soft elliptic shadow.
void drawShadow(QPainter& p, const QPointF& centre, qreal rx, qreal ry, int alpha) {
    p.save();
    p.translate(centre);
    p.scale(1, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    g.setColorAt(0, QColor(0, 0, 0, alpha));
    g.setColorAt(0.6, QColor(0, 0, 0, alpha / 2));
    g.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// SplashScreen: the About window's backdrop, 602 by 344. The About window writes its version
// text in light colour at 45,95 (221 by 20), so that band stays dark and plain.

void drawSplash(QPainter& p) {
    const QRectF all(0, 0, 602, 344);
    QLinearGradient ground(0, 0, 602, 344);
    ground.setColorAt(0, nightDeep);
    ground.setColorAt(0.55, night);
    ground.setColorAt(1, nightDeep);
    p.fillRect(all, ground);

    // Light rising from the open book.
    const QPointF glowCentre(438, 170);
    QRadialGradient glow(glowCentre, 210);
    glow.setColorAt(0, QColor(255, 220, 150, 95));
    glow.setColorAt(0.45, QColor(240, 190, 110, 38));
    glow.setColorAt(1, QColor(240, 190, 110, 0));
    p.fillRect(all, glow);

    p.save();
    p.setPen(Qt::NoPen);
    for (int k = -5; k <= 5; ++k) {
        const qreal angle = (-90 + k * 13) * M_PI / 180;
        const qreal spread = 3.2 * M_PI / 180;
        const QPointF from(438, 168);
        const qreal reach = 170 - std::abs(k) * 6;
        QPainterPath ray(from);
        ray.lineTo(from + reach * QPointF(std::cos(angle - spread), std::sin(angle - spread)));
        ray.lineTo(from + reach * QPointF(std::cos(angle + spread), std::sin(angle + spread)));
        ray.closeSubpath();
        QRadialGradient rayFill(from, reach);
        rayFill.setColorAt(0.3, QColor(255, 226, 160, 55));
        rayFill.setColorAt(1, QColor(255, 226, 160, 0));
        p.fillPath(ray, rayFill);
    }
    p.restore();

    // A gilt double rule around the edge, as on a book's cover.
    p.setBrush(Qt::NoBrush);
    QColor rule = gilt;
    rule.setAlpha(150);
    p.setPen(QPen(rule, 1.2));
    p.drawRoundedRect(all.adjusted(10.5, 10.5, -10.5, -10.5), 6, 6);
    rule.setAlpha(70);
    p.setPen(QPen(rule, 0.8));
    p.drawRoundedRect(all.adjusted(15.5, 15.5, -15.5, -15.5), 4, 4);

    drawShadow(p, QPointF(436, 298), 150, 16, 150);
    drawOpenBook(p, QRectF(300, 100, 276, 186), 2);

    // The name, in gilt.
    QFont title(titleFamily);
    title.setWeight(QFont::Normal);
    title.setPixelSize(58);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    QPainterPath name;
    name.addText(QPointF(41, 80), title, QStringLiteral("Lectoria"));
    p.fillPath(name.translated(0, 2.5), QColor(0, 0, 0, 140));
    QLinearGradient giltFill(0, 38, 0, 82);
    giltFill.setColorAt(0, giltLight);
    giltFill.setColorAt(0.55, gilt);
    giltFill.setColorAt(1, giltDark);
    p.fillPath(name, giltFill);

    // Below the version text: a fading rule and a line of description.
    QLinearGradient fade(45, 0, 270, 0);
    fade.setColorAt(0, QColor(gilt.red(), gilt.green(), gilt.blue(), 200));
    fade.setColorAt(1, QColor(gilt.red(), gilt.green(), gilt.blue(), 0));
    p.fillRect(QRectF(45, 128, 225, 1.2), fade);

    QFont words(textFamily);
    words.setPixelSize(16);
    words.setItalic(true);
    p.setFont(words);
    QColor wordsColour = parchment;
    wordsColour.setAlpha(215);
    p.setPen(wordsColour);
    p.drawText(QPointF(45, 156), QStringLiteral("Scripture from the web,"));
    p.drawText(QPointF(45, 177), QStringLiteral("clean and ready to quote."));

    // What the program does, in small gilt capitals along the foot.
    QFont small(textFamily);
    small.setPixelSize(11);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    p.setFont(small);
    QColor smallColour = gilt;
    smallColour.setAlpha(170);
    p.setPen(smallColour);
    p.drawText(QPointF(45, 312), QStringLiteral("CONVERT  \u00b7  COLLECT  \u00b7  QUOTE"));
}

// ---------------------------------------------------------------------------------------------
// DragArrow: 32 by 32 on a transparent ground; a scrap card with a curved arrow leaving it.

void drawDragArrow(QPainter& p) {
    // The card, tilted a little, with lines of writing.
    p.save();
    p.translate(11.5, 20);
    p.rotate(-9);
    const QRectF card(-8, -9.5, 16, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(card.translated(0.8, 1.2), 2, 2);
    QLinearGradient cardFill(card.topLeft(), card.bottomRight());
    cardFill.setColorAt(0, parchment);
    cardFill.setColorAt(1, parchmentShade);
    p.setBrush(cardFill);
    p.setPen(QPen(giltDark, 1));
    p.drawRoundedRect(card, 2, 2);
    for (int i = 0; i < 4; ++i) {
        const qreal y = -5 + i * 4;
        const qreal right = i == 3 ? 1 : 4.5;
        p.setPen(QPen(i == 0 ? rubric : ink, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(-4.5, y), QPointF(right, y));
    }
    p.restore();

    // The arrow sweeping up and out to the right, outlined in white so it shows on any ground.
    QPainterPath shaft(QPointF(13, 19));
    shaft.cubicTo(QPointF(15, 11), QPointF(19, 8), QPointF(24.5, 7.5));
    QPainterPath head;
    head.moveTo(30.5, 7);
    head.lineTo(22.5, 1.5);
    head.lineTo(23.5, 13.5);
    head.closeSubpath();
    const QColor arrow(0x1f, 0x5f, 0xc8);
    p.strokePath(shaft, QPen(Qt::white, 6.2, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(head, QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(shaft, QPen(arrow, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.fillPath(head, arrow);
    p.strokePath(head, QPen(arrow, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// ---------------------------------------------------------------------------------------------
// The help toolbar's five buttons: 32 by 32, a blue disc with a white sign.

void drawBadge(QPainter& p) {
    const QPointF centre(16, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 55));
    p.drawEllipse(centre + QPointF(0, 0.8), 14.6, 14.6);
    QLinearGradient fill(0, 2, 0, 30);
    fill.setColorAt(0, badgeLight);
    fill.setColorAt(1, badgeDark);
    p.setBrush(fill);
    p.setPen(QPen(badgeRim, 1));
    p.drawEllipse(centre, 14, 14);
    // A soft gloss on the upper half.
    QLinearGradient gloss(0, 2.5, 0, 16);
    gloss.setColorAt(0, QColor(255, 255, 255, 110));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(5, 2.6, 22, 14));
}

void fillSign(QPainter& p, const QPainterPath& sign) {
    p.fillPath(sign.translated(0, 0.9), QColor(10, 30, 70, 120));
    p.fillPath(sign, Qt::white);
}

void drawHome(QPainter& p) {
    drawBadge(p);
    QPainterPath house;
    house.moveTo(16, 7.2);
    house.lineTo(25.2, 15.6);
    house.lineTo(22.6, 15.6);
    house.lineTo(22.6, 23.6);
    house.lineTo(9.4, 23.6);
    house.lineTo(9.4, 15.6);
    house.lineTo(6.8, 15.6);
    house.closeSubpath();
    QPainterPath door;
    door.addRoundedRect(QRectF(14.1, 17.6, 3.8, 6.2), 0.8, 0.8);
    fillSign(p, house.subtracted(door));
}

QPainterPath arrowSign(bool forward) {
    QPainterPath arrow;
    arrow.moveTo(7.2, 16);
    arrow.lineTo(15.2, 8.2);
    arrow.lineTo(15.2, 12.8);
    arrow.lineTo(24.6, 12.8);
    arrow.lineTo(24.6, 19.2);
    arrow.lineTo(15.2, 19.2);
    arrow.lineTo(15.2, 23.8);
    arrow.closeSubpath();
    if (forward)
        arrow = QTransform(-1, 0, 0, 1, 32, 0).map(arrow);
    return arrow;
}

void drawBack(QPainter& p) {
    drawBadge(p);
    fillSign(p, arrowSign(false));
}

void drawForward(QPainter& p) {
    drawBadge(p);
    fillSign(p, arrowSign(true));
}

// A serif capital A with a small minus or plus beside it: text smaller, text larger.
void drawTextSize(QPainter& p, bool larger) {
    drawBadge(p);
    QFont font(titleFamily);
    font.setBold(true);
    font.setPixelSize(larger ? 20 : 15);
    QPainterPath letter;
    letter.addText(QPointF(0, 0), font, QStringLiteral("A"));
    const QRectF bounds = letter.boundingRect();
    const qreal left = larger ? 5.2 : 7.0;
    const qreal baseline = larger ? 23.6 : 22.4;
    letter.translate(left - bounds.left(), baseline - bounds.bottom());

    const QPointF c = larger ? QPointF(23.2, 11.8) : QPointF(22.4, 13.2);
    const qreal arm = 3.5, half = 1.15;
    QPainterPath sign;
    sign.addRect(QRectF(c.x() - arm, c.y() - half, 2 * arm, 2 * half));
    if (larger) {
        QPainterPath upright;
        upright.addRect(QRectF(c.x() - half, c.y() - arm, 2 * half, 2 * arm));
        sign = sign.united(upright);
    }
    fillSign(p, letter.united(sign));
}

// ---------------------------------------------------------------------------------------------
// The application icon: the open book on a night-blue tile.

void drawAppIcon(QPainter& p, int size) {
    const qreal s = size;
    const int detail = size >= 64 ? 2 : (size >= 32 ? 1 : 0);
    const QRectF tile(s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    const qreal radius = s * 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(tile.translated(0, s * 0.015), radius, radius);
    QLinearGradient ground(tile.topLeft(), tile.bottomRight());
    ground.setColorAt(0, night.lighter(125));
    ground.setColorAt(1, nightDeep);
    p.setBrush(ground);
    p.drawRoundedRect(tile, radius, radius);
    QRadialGradient glow(QPointF(s * 0.5, s * 0.42), s * 0.5);
    glow.setColorAt(0, QColor(255, 220, 150, 110));
    glow.setColorAt(1, QColor(255, 220, 150, 0));
    p.setBrush(glow);
    p.drawRoundedRect(tile, radius, radius);
    if (size >= 48) {
        p.setBrush(Qt::NoBrush);
        QColor rule = gilt;
        rule.setAlpha(150);
        p.setPen(QPen(rule, std::max(1.0, s / 128)));
        const qreal inset = s * 0.035;
        p.drawRoundedRect(tile.adjusted(inset, inset, -inset, -inset), radius * 0.8, radius * 0.8);
    }
    // Small icons give the book more of the tile, so it still reads at 16 pixels.
    if (size < 32)
        drawOpenBook(p, QRectF(s * 0.1, s * 0.22, s * 0.8, s * 0.56), detail);
    else
        drawOpenBook(p, QRectF(s * 0.14, s * 0.25, s * 0.72, s * 0.48), detail);
}

bool renderBoth(const QDir& folder, const QString& name, QSize size, const Draw& draw) {
    return render(folder.filePath(name + ".png"), size, 1, draw) &&
           render(folder.filePath(name + "@2x.png"), size, 2, draw);
}

void loadFonts() {
    const QString urw = QStringLiteral("/usr/share/fonts/opentype/urw-base35/");
    QFontDatabase::addApplicationFont(urw + "P052-Roman.otf");
    const int title = QFontDatabase::addApplicationFont(urw + "P052-Bold.otf");
    if (title >= 0)
        titleFamily = QFontDatabase::applicationFontFamilies(title).value(0, titleFamily);
    const int text = QFontDatabase::addApplicationFont(urw + "P052-Italic.otf");
    if (text >= 0)
        textFamily = QFontDatabase::applicationFontFamilies(text).value(0, textFamily);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: draw_pictures <resources folder>\n";
        return 2;
    }
    loadFonts();
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const QDir pictures(resources.filePath("pictures"));
    if (!resources.mkpath("pictures"))
        return 1;

    bool ok = true;
    ok &= renderBoth(pictures, "SplashScreen", QSize(602, 344), drawSplash);
    ok &= renderBoth(pictures, "DragArrow", QSize(32, 32), drawDragArrow);
    ok &= renderBoth(pictures, "HelpHomeButton", QSize(32, 32), drawHome);
    ok &= renderBoth(pictures, "HelpBackButton", QSize(32, 32), drawBack);
    ok &= renderBoth(pictures, "HelpForwardButton", QSize(32, 32), drawForward);
    ok &= renderBoth(pictures, "HelpSizeDownButton", QSize(32, 32),
                     [](QPainter& p) { drawTextSize(p, false); });
    ok &= renderBoth(pictures, "HelpSizeUpButton", QSize(32, 32),
                     [](QPainter& p) { drawTextSize(p, true); });

    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
        if (!resources.mkpath(folder))
            return 1;
        ok &= render(resources.filePath(folder + "/org.lectoria.Lectoria.png"), QSize(size, size),
                     1, [size](QPainter& p) { drawAppIcon(p, size); });
    }
    return ok ? 0 : 1;
}
