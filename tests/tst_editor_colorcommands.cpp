/*
 * Checks the palette of favourite colours: which square lies under a pointer position, how a
 * square is drawn from its stored edges, how the whole palette is painted, and which colour the
 * caption takes on a given background. Hit testing uses a regular grid of 25 pixels, whereas
 * drawing follows the edges kept in each square. The drawing tests attach a surface to an image of
 * their own and then read single pixels back.
 */
#include "document/favouritesfile.h"
#include "draw/colorconv.h"
#include "draw/drawsurface.h"
#include "editor/colorcommands.h"

#include <QGuiApplication>
#include <QTest>
#include <climits>

using namespace quelvara;

// Lets the data tables below carry an optional point as a column type, with an empty one standing
// for no square.
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace {

constexpr ColorRef Red = rgb(255, 0, 0);

QImage whiteImage() {
    QImage image = DrawSurface::newBitmap(PalettePictureWidth, PalettePictureHeight);
    image.fill(Qt::white);
    return image;
}

ColorRef at(const QImage& image, int x, int y) {
    return fromQRgb(image.pixel(x, y));
}

} // namespace

class ColorCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void squareUnderPoint_data();
    void squareUnderPoint();
    void squareDrawnFromStoredEdges();
    void extremeEdges_data();
    void extremeEdges();
    void paletteOfDefaults();
    void captionColour();
};

void ColorCommandsTest::squareUnderPoint_data() {
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<std::optional<QPoint>>("square");
    QTest::newRow("origin") << QPoint(0, 0) << std::optional(QPoint(0, 0));
    QTest::newRow("last pixel of (0, 0)") << QPoint(24, 24) << std::optional(QPoint(0, 0));
    QTest::newRow("first of (1, 1)") << QPoint(25, 25) << std::optional(QPoint(1, 1));
    // Thirteen columns and ten rows of 25 pixels end at 325 and 250, so (324, 249) is the last
    // position inside: 324 / 25 = 12 and 249 / 25 = 9.
    QTest::newRow("last square") << QPoint(324, 249) << std::optional(QPoint(12, 9));
    QTest::newRow("right margin") << QPoint(325, 10) << std::optional<QPoint>();
    QTest::newRow("below last row") << QPoint(10, 250) << std::optional<QPoint>();
    // -1 / 25 rounds to 0 in integer division, so a negative position has to be refused before it
    // is taken for column 0.
    QTest::newRow("border left") << QPoint(-1, 10) << std::optional<QPoint>();
    QTest::newRow("border top") << QPoint(10, -1) << std::optional<QPoint>();
}

void ColorCommandsTest::squareUnderPoint() {
    QFETCH(QPoint, position);
    QFETCH(std::optional<QPoint>, square);
    QCOMPARE(favouriteSquareAt(position), square);
}

// Standard square (1, 0): box from (29, 4) to (51, 26), the right and bottom edges excluded.
void ColorCommandsTest::squareDrawnFromStoredEdges() {
    QImage image = whiteImage();
    DrawSurface surface;
    surface.attachTarget(image);
    FavouriteSquare square = defaultFavourites().square(1, 0);
    square.color = Red;
    drawFavouriteSquare(surface, square, Black);
    QCOMPARE(at(image, 28, 10), White);
    // The outline takes the outermost pixel on each side, columns 29 and 50 and rows 4 and 25,
    // leaving 30 to 49 and 5 to 24 for the fill.
    QCOMPARE(at(image, 29, 10), Black);
    QCOMPARE(at(image, 30, 10), Red);
    QCOMPARE(at(image, 49, 24), Red);
    QCOMPARE(at(image, 50, 10), Black);
    QCOMPARE(at(image, 51, 10), White);
    QCOMPARE(at(image, 40, 3), White);
    QCOMPARE(at(image, 40, 4), Black);
    QCOMPARE(at(image, 40, 25), Black);
    QCOMPARE(at(image, 40, 26), White);
}

void ColorCommandsTest::extremeEdges_data() {
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::newRow("all INT_MAX") << INT_MAX << INT_MAX << INT_MAX << INT_MAX;
    // Leaves a box 1 wide and 2 high right at the limit, where adding even a small amount to an
    // edge would overflow a signed int.
    QTest::newRow("near INT_MAX") << INT_MAX - 1 << INT_MAX << INT_MAX - 2 << INT_MAX;
    QTest::newRow("far right") << 100000 << 100020 << 5 << 20;
    QTest::newRow("far above") << 5 << 20 << INT_MIN << INT_MIN + 20;
}

// Edges come from the file: far outside the picture nothing is drawn, and nothing overflows.
void ColorCommandsTest::extremeEdges() {
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QImage image = whiteImage();
    DrawSurface surface;
    surface.attachTarget(image);
    // The edges are given as left, right, top, bottom, not in the corner order of a rectangle.
    drawFavouriteSquare(surface, FavouriteSquare{left, right, top, bottom, 0, 0, Red}, Black);
    QCOMPARE(image, whiteImage());
}

void ColorCommandsTest::paletteOfDefaults() {
    QImage image = DrawSurface::newBitmap(PalettePictureWidth, PalettePictureHeight);
    // Starts from red, so the white expected around the squares proves that the palette clears the
    // picture itself.
    image.fill(Qt::red);
    DrawSurface surface;
    surface.attachTarget(image);
    drawFavouritePalette(surface, defaultFavourites());
    // Squares repeat every 25 pixels from (4, 4): 4 + 12 * 25 = 304 and 4 + 9 * 25 = 229. At 22
    // pixels a side, the last outline pixel is (325, 250).
    QCOMPARE(at(image, 304, 229), Black); // square (12, 9)
    QCOMPARE(at(image, 325, 250), Black);
    QCOMPARE(at(image, 326, 229), White);
    QCOMPARE(at(image, 335, 311), White); // cleared beyond the squares
    QCOMPARE(at(image, 0, 0), White);
}

// Only pure black gets white text; rgb(1, 0, 0), almost as dark, already gets black.
void ColorCommandsTest::captionColour() {
    for (ColorRef background : {Black, rgb(1, 0, 0), Red, White}) {
        QImage image(334, 48, QImage::Format_RGB32);
        image.fill(toQRgb(background));
        DrawSurface surface;
        surface.attachTarget(image);
        drawSelectedCaption(surface, background);
        const ColorRef expected = background == Black ? White : Black;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += at(image, x, y) == expected;
        // The background never equals the expected text colour, so the pixels counted belong to
        // the caption. The failure message names the background in hexadecimal.
        QVERIFY2(count > 50, qPrintable(QString::number(background, 16)));
    }
}

QTEST_MAIN(ColorCommandsTest)
#include "tst_editor_colorcommands.moc"
