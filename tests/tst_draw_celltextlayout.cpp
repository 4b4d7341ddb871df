#include "document/cell.h"
#include "draw/celltextlayout.h"
#include "draw/drawsurface.h"
#include "draw/fontcache.h"
#include "draw/fontsetup.h"
#include "support.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtTest>

using namespace quelvara;

namespace {

// Every character 10 pixels wide, except 'i' (2) and 'W' (20), so widths and character counts
// can part ways.
testsupport::FixedMeasurer narrowAndWide() {
    return testsupport::FixedMeasurer(10, {{u'i', 2}, {u'W', 20}});
}

// The slots as a list of 100, `leading` first and empty after.
QStringList slotList(QStringList leading) {
    while (leading.size() < LineSlotCount)
        leading << QString();
    return leading;
}

QStringList toList(const LineSlots& lines) {
    return QStringList(lines.begin(), lines.end());
}

// Leftmost and rightmost columns holding a non-white pixel in rows [top, bottom).
QPair<int, int> inkColumns(const QImage& image, int top, int bottom) {
    // Both ends stay -1 when the rows hold no ink, which the tests use to show that nothing was
    // drawn. Going through the columns from left to right, the first hit sets `first` and each hit
    // moves `last`; one inked pixel settles a column.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

} // namespace

class CellTextLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void breaking_data();
    void breaking();
    void leftoverStaysInLastSlot();
    void randomTextsBreakAsRecorded();
    void placement_data();
    void placement();
    void drawnSingleLine_data();
    void drawnSingleLine();
    void drawnJustifiedLineStretchesToWidest();

private:
    QImage draw(const QString& text, int alignment, int x, int y, int width);
    int measure(const QString& text);

    // The surface is built from the font cache, so the cache has to be declared before it: members
    // are constructed in this order and destroyed in reverse.
    FontCache fonts{96};
    DrawSurface surface{fonts};
    const SurfaceFont* mono = nullptr; // fixed pitch
};

void CellTextLayoutTest::initTestCase() {
    installFontSubstitutions();
    mono = surface.requestFont("Courier New", 10, 0);
}

void CellTextLayoutTest::breaking_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QString() << 100 << slotList({});
    QTest::newRow("fits") << "AAAA BB" << 100 << slotList({"AAAA BB"});
    // Exactly W - 5 wide still fits.
    QTest::newRow("fits exactly") << "AAAAAA" << 65 << slotList({"AAAAAA"});
    // "W WW" is wider than W but no longer, in characters, than "AAAA": it stays whole.
    QTest::newRow("as long as the line above")
        << "B AAAA W WW" << 50 << slotList({"B", "AAAA", "W WW"});
    // First split at W - 5 = 61 (six characters); the second line is longer, so it is split
    // again and loses its leading space.
    QTest::newRow("second line split again") << "AAAA BBBB" << 66 << slotList({"AAAA", "BBBB"});
    QTest::newRow("second line kept with its space")
        << "AAAAA BBB" << 66 << slotList({"AAAAA", " BBB"});
    QTest::newRow("first word between W - 5 and W")
        << "AAAAAAA BB" << 72 << slotList({"", "AAAAAAA", "BB"});
    // Characters are compared, not pixels: " WWWWW" is 110 pixels but shorter than the line above.
    QTest::newRow("narrow first line, wide second")
        << "iiiiiiiiii WWWWW" << 100 << slotList({"iiiiiiiiii", " WWWWW"});
    // The first line keeps its trailing space; a line starting with a space and no other break
    // leaves an empty slot.
    QTest::newRow("runs of spaces")
        << "AAA  BBBB  CC" << 45 << slotList({"AAA ", "", "BBBB", "CC"});
    QStringList lone(LineSlotCount - 1, QString());
    lone << "ABCDEFGHIJ";
    QTest::newRow("single word wider than W") << "ABCDEFGHIJ" << 50 << lone;
    QTest::newRow("carriage return is a letter")
        << "AB\r\nCD EF" << 70 << slotList({"AB\r\nCD", " EF"});
}

void CellTextLayoutTest::breaking() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, expected);

    QCOMPARE(toList(breakCellText(text, width, narrowAndWide())), expected);
}

void CellTextLayoutTest::leftoverStaysInLastSlot() {
    // Each "AB" is a line of its own at width 25; what remains after slot 99 stays together.
    const QString text = QStringList(150, "AB").join(u' ');
    const LineSlots lines = breakCellText(text, 25, narrowAndWide());

    // At width 25 two characters fit. After the first split the rest starts with a space, and a
    // space at position 0 is no break, so slot 1 stays empty. Slots 2 to 98 then take one "AB"
    // each. With the first that makes 98 placed, and the last slot gets the other 52, joined by
    // spaces.
    QStringList expected{"AB", ""};
    while (expected.size() < LineSlotCount - 1)
        expected << "AB";
    const int placed = static_cast<int>(expected.count("AB"));
    expected << QStringList(150 - placed, "AB").join(u' ');
    QCOMPARE(toList(lines), expected);
}

// Random texts of letters of three widths, runs of spaces and line breaks, at widths down to below
// the first line's margin: every slot of every text is hashed, and the digest was recorded from
// the layout as it stood before it split on views of the text.
void CellTextLayoutTest::randomTextsBreakAsRecorded() {
    const QString alphabet = QStringLiteral("AAAAiiiW    \r");
    QRandomGenerator random(37);
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (int n = 0; n < 3000; ++n) {
        QString text;
        const int length = random.bounded(int(CellTextMax) + 1);
        for (int i = 0; i < length; ++i)
            text += alphabet[random.bounded(int(alphabet.size()))];
        const int width = random.bounded(-5, 160);
        for (const QString& line : breakCellText(text, width, narrowAndWide()))
            digest.addData(QByteArrayView(line.toUtf8() + '\x1f'));
        digest.addData(QByteArrayView("\x1e"));
    }
    QCOMPARE(digest.result().toHex(), QByteArray("abda55a288fd95872300fb33104362a8eb3542d5"));
}

void CellTextLayoutTest::placement_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<int>("widest");
    QTest::addColumn<bool>("print");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<int>("extra");
    QTest::addColumn<int>("breaks");

    // The cell starts at x = 1 and is 140 pixels wide.
    QTest::newRow("left") << 131 << "a b" << 51 << 100 << true << 1 << false << 0 << 0;
    // Right alignment leaves 3 pixels free at the edge: 1 + 140 - 51 - 3 = 87. For a line wider
    // than the cell the same sum goes negative, so it sticks out to the left.
    QTest::newRow("right") << 132 << "a b" << 51 << 100 << true << 87 << false << 0 << 0;
    QTest::newRow("right, wider than the cell")
        << 132 << "a" << 200 << 200 << true << -62 << false << 0 << 0;
    // Centring gives 1 + (140 - 51) / 2 = 45.5, and halves go to the even number: 45.5 to 46, 44.5
    // to 44, -4.5 to -4. The widest line plays no part.
    QTest::newRow("centre, 45.5 up") << 133 << "a" << 51 << 53 << true << 46 << false << 0 << 0;
    QTest::newRow("centre, 44.5 down") << 133 << "a" << 53 << 53 << true << 44 << false << 0 << 0;
    QTest::newRow("centre, exact") << 133 << "a" << 50 << 53 << true << 46 << false << 0 << 0;
    QTest::newRow("centre, -4.5 to -4")
        << 133 << "a" << 151 << 151 << true << -4 << false << 0 << 0;
    // A line is stretched to the widest one when it is long enough in proportion: 81 of 100 leaves
    // 19 pixels to spread over 3 spaces.
    QTest::newRow("justified, 81 of 100")
        << 134 << "a b c d" << 81 << 100 << true << 1 << true << 19 << 3;
    QTest::newRow("justified, 80 of 100 is below the single-precision 0.8")
        << 134 << "a b c d" << 80 << 100 << true << 1 << false << 0 << 0;
    QTest::newRow("justified, widest")
        << 134 << "a b c d" << 100 << 100 << true << 1 << false << 0 << 0;
    // Without spaces the line still counts as stretched, with 10 extra pixels and 0 breaks, so
    // whoever spreads the pixels has to allow for a zero count.
    QTest::newRow("justified, no spaces")
        << 134 << "abcd" << 90 << 100 << true << 1 << true << 10 << 0;
    QTest::newRow("justified, all empty") << 134 << "" << 0 << 0 << true << 1 << false << 0 << 0;
    QTest::newRow("130") << 130 << "a" << 51 << 51 << false << 1 << false << 0 << 0;
    QTest::newRow("135") << 135 << "a" << 51 << 51 << false << 1 << false << 0 << 0;
    QTest::newRow("0") << 0 << "a" << 51 << 51 << false << 1 << false << 0 << 0;
}

void CellTextLayoutTest::placement() {
    QFETCH(int, alignment);
    QFETCH(QString, line);
    QFETCH(int, lineWidth);
    QFETCH(int, widest);

    const LinePlacement p = placeLine(alignment, 1, 140, line, lineWidth, widest);
    QTEST(p.print, "print");
    // Codes outside 131 to 134 are not printed, and the test leaves the other fields unchecked for
    // them.
    if (!p.print)
        return;
    QTEST(p.x, "x");
    QTEST(p.stretch, "stretch");
    QTEST(p.extraPixels, "extra");
    QTEST(p.breaks, "breaks");
}

QImage CellTextLayoutTest::draw(const QString& text, int alignment, int x, int y, int width) {
    QImage image = DrawSurface::newBitmap(400, 120);
    surface.attachTarget(image);
    surface.clearTarget(White);
    drawCellText(surface, text, alignment, x, y, mono, Black, width);
    surface.detachTarget();
    return image;
}

int CellTextLayoutTest::measure(const QString& text) {
    QImage probe = DrawSurface::newBitmap(1, 1);
    surface.attachTarget(probe);
    surface.selectFont(mono);
    const int width = surface.measurer().textWidth(text);
    surface.detachTarget();
    return width;
}

void CellTextLayoutTest::drawnSingleLine_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    for (const QString& text : {QString("Hola mundo"), QString("Lunes y martes")}) {
        QTest::addRow("right, %s", qPrintable(text)) << 132 << text << 300;
        QTest::addRow("centre, %s", qPrintable(text)) << 133 << text << 300;
        QTest::addRow("centre, odd width, %s", qPrintable(text)) << 133 << text << 301;
        QTest::addRow("justified, %s", qPrintable(text)) << 134 << text << 300;
    }
    QTest::newRow("unknown alignment") << 135 << "Hola mundo" << 300;
}

// A one-line text in any alignment is the left-aligned picture moved sideways.
void CellTextLayoutTest::drawnSingleLine() {
    QFETCH(int, alignment);
    QFETCH(QString, text);
    QFETCH(int, width);
    const int x = 20, y = 10;

    const QImage left = draw(text, AlignLeft, x, y, width);
    const QImage aligned = draw(text, alignment, x, y, width);
    const int tw = measure(text);

    const auto ink = inkColumns(left, 0, left.height());
    QVERIFY(ink.first >= x);
    if (alignment > AlignJustified) {
        QCOMPARE(inkColumns(aligned, 0, aligned.height()).first, -1);
        return;
    }
    // A single line is also the widest, so its width goes in twice; justified text is then not
    // stretched and the shift is 0.
    const int shift = placeLine(alignment, x, width, text, tw, tw).x - x;
    QVERIFY(shift >= 0);
    QCOMPARE(left.copy(0, 0, 400 - shift, 120), aligned.copy(shift, 0, 400 - shift, 120));
}

void CellTextLayoutTest::drawnJustifiedLineStretchesToWidest() {
    // Fixed pitch: the first line holds the ten X, the second (nine characters, three spaces,
    // kept with its leading space) is 90 % of it and is stretched.
    const QString text = "XXXXXXXXXX XX XX XX";
    const int advance = measure("X");
    QCOMPARE(measure(text), 19 * advance);
    const int lineHeight = mono->lineHeight;

    // The 5 makes up for the 5 pixels taken off at the first split: exactly 11 characters fit, the
    // ten X and the space after them, so the break falls behind the tenth X.
    const int x = 10, y = 5, width = 11 * advance + 5;
    const QImage left = draw(text, AlignLeft, x, y, width);
    const QImage justified = draw(text, AlignJustified, x, y, width);

    QCOMPARE(left.copy(0, 0, 400, y + lineHeight), justified.copy(0, 0, 400, y + lineHeight));
    const auto plain = inkColumns(left, y + lineHeight, y + 2 * lineHeight);
    const auto stretched = inkColumns(justified, y + lineHeight, y + 2 * lineHeight);
    QVERIFY(plain.first > x + advance / 2); // the leading space shows as an indent
    // The second line is one character short of the first. That advance is spread over its three
    // spaces, so the last X moves right by the whole advance and the first by a share of it.
    QCOMPARE(stretched.second - plain.second, advance);
    QVERIFY(stretched.first > plain.first); // the leading space is widened too
    QCOMPARE(inkColumns(justified, y + 2 * lineHeight, 120).first, -1);
}

QTEST_MAIN(CellTextLayoutTest)
#include "tst_draw_celltextlayout.moc"
