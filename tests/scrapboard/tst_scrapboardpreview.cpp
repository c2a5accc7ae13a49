/*
 * Checks the scrapboard preview pane. Most tests build a board through the fixture from citation
 * and text pairs, set the two pop-up menus by index, and compare the preview text with an expected
 * string in which every scrap ends in two line feeds. Other tests drive PreviewArea directly with
 * pieces and an optional rest that is made only when asked for. They check that what is shown
 * stays within kTotalShown and is valid UTF-16, while copying gives back the exact original text.
 * init starts the fixture and cleanup stops it around every test function, so each test gets its
 * own fixture.
 */
#include "ScrapboardFixture.h"

#include "platform/MenuItems.h"

#include <QClipboard>
#include <QComboBox>
#include <QTextCursor>

// The preview under the list: every scrap, or only the selected ones, with the citation placed
// and styled as the two pop-up menus say.
class TestScrapboardPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void oneScrapInEveryPlaceAndStyle_data();
    void oneScrapInEveryPlaceAndStyle();
    void showsTheSelectedRowsInListOrder_data();
    void showsTheSelectedRowsInListOrder();
    void popupChangesRebuildAtOnce();
    void emptyListGivesEmptyPreview();
    void previewShowsAnEditFromTheNextRebuild();
    void copyIsExactAroundCutPieces_data();
    void copyIsExactAroundCutPieces();
    void longBoardCopiesWhole();

private:
    ScrapboardFixture f;
};

// Place and style are pop-up indexes. As the expected strings show, place 0 puts the citation
// after the text, 1 before and 2 nowhere, and style 0 wraps it in parentheses, 1 adds a colon and
// 2 leaves it bare.
void TestScrapboardPreview::oneScrapInEveryPlaceAndStyle_data() {
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("place");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("shown");
    const QString c = QStringLiteral("John 3:16");
    const QString t = QStringLiteral("For God so loved");
    QTest::newRow("after, (xxx)") << c << t << 0 << 0 << "For God so loved (John 3:16)";
    // After the text, the colon style gives blank, colon, blank, while before the text (next rows)
    // it gives the citation, a colon and one blank.
    QTest::newRow("after, xxx:") << c << t << 0 << 1 << "For God so loved : John 3:16";
    QTest::newRow("after, none") << c << t << 0 << 2 << "For God so loved John 3:16";
    QTest::newRow("before, (xxx)") << c << t << 1 << 0 << "(John 3:16) For God so loved";
    QTest::newRow("before, xxx:") << c << t << 1 << 1 << "John 3:16: For God so loved";
    QTest::newRow("before, none") << c << t << 1 << 2 << "John 3:16 For God so loved";
    // Place 2 drops the citation, so all three styles show the bare text.
    QTest::newRow("nowhere, (xxx)") << c << t << 2 << 0 << "For God so loved";
    QTest::newRow("nowhere, xxx:") << c << t << 2 << 1 << "For God so loved";
    QTest::newRow("nowhere, none") << c << t << 2 << 2 << "For God so loved";
    // An empty citation leaves the text alone wherever it would go.
    for (int place = 0; place < 3; ++place)
        for (int style = 0; style < 3; ++style)
            QTest::addRow("no citation, %d/%d", place, style) << "" << t << place << style << t;
    // Blanks are a citation like any other.
    QTest::newRow("blank citation") << "  " << t << 0 << 0 << "For God so loved (  )";
    // Without a text the separating blank stays.
    QTest::newRow("no text, after") << c << "" << 0 << 0 << " (John 3:16)";
    // Here the citation comes first with a colon, so the string ends in the blank that would
    // separate it from the text.
    QTest::newRow("no text, before") << c << "" << 1 << 1 << "John 3:16: ";
}

void TestScrapboardPreview::oneScrapInEveryPlaceAndStyle() {
    QFETCH(QString, citation);
    QFETCH(QString, text);
    QFETCH(int, place);
    QFETCH(int, style);
    QFETCH(QString, shown);
    // The pop-ups are set after the board exists, so this relies on a pop-up change rebuilding the
    // preview at once.
    ScrapboardWindow* board = f.boardWith({{citation, text}});
    board->LocationPopup()->setCurrentIndex(place);
    board->StylePopup()->setCurrentIndex(style);
    // The preview ends every scrap with two line feeds, so the expected text gets them appended.
    QCOMPARE(ScrapboardFixture::previewOf(board), shown + QStringLiteral("\n\n"));
}

void TestScrapboardPreview::showsTheSelectedRowsInListOrder_data() {
    QTest::addColumn<QList<int>>("selectInOrder");
    QTest::addColumn<QString>("shown");
    // With no selection the preview shows every row, each with the default placement "text
    // (citation)".
    QTest::newRow("nothing selected: every row") << QList<int>{} << "a (A)\n\nb (B)\n\nc (C)\n\n";
    QTest::newRow("one row") << QList<int>{1} << "b (B)\n\n";
    QTest::newRow("chosen backwards, shown in list order")
        << QList<int>{2, 0} << "a (A)\n\nc (C)\n\n";
}

void TestScrapboardPreview::showsTheSelectedRowsInListOrder() {
    QFETCH(QList<int>, selectInOrder);
    QFETCH(QString, shown);
    ScrapboardWindow* board = f.boardWith({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    // Rows are selected one at a time in the given order; for {2, 0}, row 2 is chosen first, yet
    // the preview still shows a before c.
    for (int row : selectInOrder)
        board->Scriptures()->setRowSelected(row, true);
    QCOMPARE(ScrapboardFixture::previewOf(board), shown);
}

void TestScrapboardPreview::popupChangesRebuildAtOnce() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}, {"B", "b"}});
    board->Scriptures()->setRowSelected(1, true);
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("b (B)\n\n"));
    board->LocationPopup()->setCurrentIndex(1);
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("(B) b\n\n"));
    board->StylePopup()->setCurrentIndex(1);
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("B: b\n\n"));
    // The choices belong to this board alone.
    ScrapboardWindow* other = f.boardWith({{"A", "a"}});
    // The new board shows the default after-and-parentheses form and index 0, although the first
    // board changed both pop-ups.
    QCOMPARE(ScrapboardFixture::previewOf(other), QStringLiteral("a (A)\n\n"));
    QCOMPARE(other->StylePopup()->currentIndex(), 0);
}

void TestScrapboardPreview::emptyListGivesEmptyPreview() {
    ScrapboardWindow* board = f.newBoard();
    // update() runs before the preview is read; an empty list must give an empty string, not two
    // line feeds.
    board->update();
    QCOMPARE(ScrapboardFixture::previewOf(board), QString());
}

// An edited citation is the document's at once, and shows in the preview from its next rebuild.
void TestScrapboardPreview::previewShowsAnEditFromTheNextRebuild() {
    ScrapboardWindow* board = f.boardWith({{"A", "a"}, {"B", "b"}});
    // Cell (0, 0) holds the first row's citation, as the documentOf check below confirms.
    board->Scriptures()->setCell(0, 0, QStringLiteral("Z"));
    // No rebuild has happened yet, so the old citation A still shows.
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a (A)\n\nb (B)\n\n"));
    // Changing the style triggers the rebuild, which picks up Z and shows the bare style.
    board->StylePopup()->setCurrentIndex(2);
    QCOMPARE(ScrapboardFixture::previewOf(board), QStringLiteral("a Z\n\nb B\n\n"));
    QCOMPARE(ScrapboardFixture::documentOf(board).first().first, QStringLiteral("Z"));
}

// What the preview copies is the scraps' own text, whatever line ends they hold and wherever a
// piece is cut short, and it never shows more than its limit. The selection runs from the first
// character of one marker to the last of another, as found in what is shown.
void TestScrapboardPreview::copyIsExactAroundCutPieces_data() {
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("rest"); // made only when copied; null for none
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("wholeShown");
    // cut is how much of one piece is shown; wholeShown is true when the shown text equals the
    // whole after line ends are turned into line feeds.
    const qsizetype cut = PreviewArea::kPieceShown;
    const QString gap = QStringLiteral("\n\n");
    // Twice the cut plus "END", so this piece is always cut short.
    const QString longText = QString(2 * cut, u'x') + QStringLiteral("END");
    QTest::newRow("CR, CR LF and LF as they are")
        << QStringList{"A\rB\r\nC\nD", gap} << QString() << "A"
        << "D" << true;
    QTest::newRow("a piece ending in CR before one starting with LF, then a cut")
        << QStringList{"P\r", "\nQ", gap, longText, gap, "T"} << QString() << "Q"
        << "T" << false;
    // S sits at index 0 and the x's at 1 to cut-2, so CR is at cut-1, the last shown character,
    // and LF at cut, the first hidden one.
    QTest::newRow("cut between CR and LF")
        << QStringList{"S" + QString(cut - 2, u'x') + "\r\nhidden", gap, "T"} << QString() << "S"
        << "T" << false;
    // S and cut-1 x's fill exactly cut characters, so the CR LF begins just past the cut.
    QTest::newRow("cut just before CR LF")
        << QStringList{"S" + QString(cut - 1, u'x') + "\r\nhidden\r", gap, "\nT"} << QString()
        << "S"
        << "T" << false;
    QTest::newRow("cut at a surrogate pair")
        << QStringList{"S" + QString(cut - 2, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80H"), "T"}
        << QString() << "S"
        << "T" << false;
    // Pieces of the limit's size, each starting with its marker ("M00", "M01", ...).
    const int fit = int(PreviewArea::kTotalShown / cut);
    const auto marker = [](char letter, int i) {
        // For example, marker('M', 7) gives "M07": two digits, zero-padded.
        return QLatin1Char(letter) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    };
    QStringList many;
    for (int i = 0; i < fit + 20; ++i)
        many << marker('M', i) + QString(cut - 10, u'y') + "\r\n";
    QTest::newRow("more pieces than the limit")
        << many << QString() << "M01" << marker('M', fit - 3) << false;
    QStringList exact;
    for (int i = 0; i < fit; ++i)
        exact << marker('N', i) + QString(cut - 3, u'z');
    QTest::newRow("exactly the limit")
        << exact << QString() << "N00" << marker('N', fit - 1) << true;
    // What follows the pieces comes only when copied; an ellipsis stands for it.
    QTest::newRow("a rest after pieces shown whole")
        << QStringList{"A\r\n", "B"} << QStringLiteral("\r\nthe rest\r") << "A"
        << "B" << false;
    QTest::newRow("a rest after more pieces than the limit")
        << many << QStringLiteral("the rest") << "M01" << marker('M', fit - 3) << false;
    // With a rest, this test asks that the shown text reach only N(fit-2), not N(fit-1).
    QTest::newRow("a rest after exactly the limit")
        << exact << QStringLiteral("the rest") << "N00" << marker('N', fit - 2) << false;
}

void TestScrapboardPreview::copyIsExactAroundCutPieces() {
    QFETCH(QStringList, pieces);
    QFETCH(QString, rest);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, wholeShown);
    PreviewArea preview;
    preview.showPieces(
        pieces, rest.isNull() ? PreviewArea::Rest() : [rest] { return rest; });
    // A full copy must return exactly this: every piece joined, then the rest.
    const QString whole = pieces.join(QString()) + rest;
    const QString shown = preview.toPlainText();
    QVERIFY(shown.size() <= PreviewArea::kTotalShown);
    QVERIFY(shown.isValidUtf16());
    QString normalized = whole;
    // CR LF is replaced before lone CR; the other order would turn "A\r\nB" into "A\n\nB".
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QCOMPARE(shown == normalized, wholeShown);

    // Clearing first means stale clipboard text cannot satisfy the comparison.
    QGuiApplication::clipboard()->clear();
    preview.selectAll();
    preview.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), whole);

    // Both markers are searched in the shown text; the selection runs from the start of from to
    // the end of to.
    const qsizetype start = shown.indexOf(from);
    const qsizetype end = shown.indexOf(to) + to.size();
    QVERIFY(start >= 0 && end > start);
    QTextCursor cursor(preview.document());
    cursor.setPosition(int(start));
    cursor.setPosition(int(end), QTextCursor::KeepAnchor);
    preview.setTextCursor(cursor);
    preview.copy();
    const qsizetype wholeStart = whole.indexOf(from);
    // The same span, found by the markers in the original text, must come back with its original
    // line ends.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             whole.mid(wholeStart, whole.indexOf(to) + to.size() - wholeStart));
}

// A board longer than the preview can show: the preview shows what it can and an ellipsis, and
// what it copies, like the list's Copy of every row, is every row.
void TestScrapboardPreview::longBoardCopiesWhole() {
    Pairs scraps;
    QString whole;
    // 40000 scraps; each is expected with the default placement, as "text i (c i)" followed by two
    // line feeds.
    for (int i = 0; i < 40000; ++i) {
        scraps.append({QStringLiteral("c %1").arg(i), QStringLiteral("text %1").arg(i)});
        whole += scraps.last().second + " (" + scraps.last().first + ")\n\n";
    }
    const QString file = f.path(QStringLiteral("long.lscr"));
    f.writeScraps(file, scraps);
    ScrapboardWindow* board = f.open(file);
    QVERIFY(board);
    ScrapboardFixture::activate(board);
    // Copying from the list gives every row in the same format the preview uses.
    QCOMPARE(f.copyFrom(board->Scriptures(), true), whole);
    const QString shown = ScrapboardFixture::previewOf(board);
    QVERIFY(shown.size() <= PreviewArea::kTotalShown);
    // The shown text ends in U+2026, and everything before it must be a prefix of the whole text.
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(whole.startsWith(shown.chopped(1)));
    // Copying from the preview field still gives the whole board, not only the part shown.
    QCOMPARE(f.copyFrom(board->PreviewField(), true), whole);
}

QTEST_MAIN(TestScrapboardPreview)
#include "tst_scrapboardpreview.moc"
