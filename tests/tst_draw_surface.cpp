/*
 * Draws boxes, text and bitmaps through a DrawSurface into small in-memory images, then compares
 * them pixel by pixel with images painted by plain loops, or looks at where dark pixels landed.
 * Before each test and data row, init() makes a new surface and attaches it to a 20 x 20 image.
 * Text tests replace that image through startText(), which also selects the font, colours and
 * position. The surface draws into the attached QImage itself, so tests inspect the bitmap member
 * directly. The font cache is shared by the surfaces of all tests.
 */
#include "document/cell.h"
#include "draw/colorconv.h"
#include "draw/drawsurface.h"
#include "draw/fontmeasurer.h"
#include "draw/fontsetup.h"
#include "files/filesystem.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>
#include <QTemporaryDir>
#include <QTest>

using namespace quelvara;

namespace {

// The three channels of Paper all differ, so a mix-up of red and blue in a conversion shows. In a
// ColorRef red is the lowest byte, as the next constants show, unlike in a QRgb.
constexpr ColorRef Paper = 0x00C08040;
constexpr ColorRef Red = 0x000000FF;
constexpr ColorRef Green = 0x0000FF00;
constexpr ColorRef Blue = 0x00FF0000;

// First pixel where the images differ, or an empty string.
QString firstDifference(const QImage& actual, const QImage& expected) {
    // Sizes are compared first because the loop below reads both images with the bounds of the
    // first.
    if (actual.size() != expected.size())
        return QStringLiteral("size differs");
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    // The empty string means equal, which is why callers compare with QString(). When a test
    // fails, the message then gives the place and both colours in hex.
    return {};
}

// Targets and expected images both come from newBitmap(), so they share one pixel format.
QImage filled(int width, int height, ColorRef color) {
    QImage image = DrawSurface::newBitmap(width, height);
    image.fill(toQRgb(color));
    return image;
}

// Pixels outside the image are skipped, so expected rectangles may run over its edge. A default
// QRect has its right edge at -1, left of its left edge, so the loops do not run and nothing is
// painted.
void paint(QImage& image, const QRect& rect, ColorRef color) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.valid(x, y))
                image.setPixel(x, y, toQRgb(color));
}

// Pale anti-aliased edges do not count as ink. Pure green has a grey value of 127 and would count,
// so the ink helpers suit only dark text on a light ground.
bool isInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

// Runs of columns holding ink, as [first, last] pairs.
QList<QPair<int, int>> inkColumns(const QImage& image) {
    // A column belongs to a run as soon as one of its pixels is ink. Ink in columns 2, 3 and 6
    // gives [2, 3] and [6, 6].
    QList<QPair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = isInk(image.pixel(x, y));
        if (ink && !inRun)
            runs.append({x, x});
        // A run has been appended by now whenever the column holds ink, so last() has an element
        // to return. Its end moves along with each further ink column.
        if (ink)
            runs.last().second = x;
        inRun = ink;
    }
    return runs;
}

QRect inkBounds(const QImage& image) {
    // Uniting a null rectangle with another gives the other, so the bounds start at the first ink
    // pixel. They stay empty when there is none, which callers check.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class DrawSurfaceTest : public QObject {
    Q_OBJECT

    FontCache fonts{96};
    // Attached by reference and refilled in place by the tests. It is declared before the surface,
    // and so is the font cache, so both outlive the surface when members are destroyed in reverse
    // order.
    QImage bitmap;
    std::unique_ptr<DrawSurface> surface;

    const SurfaceFont* textFont(const QString& face = "Courier New", int mask = 0) {
        return surface->requestFont(face, 10, mask);
    }
    // Colours, font and position are set anew because the surface keeps state per target and the
    // same bitmap object is attached again. Justification and pen width are left as they were.
    // With the default background, text leaves the pixels around its glyphs alone.
    void startText(const SurfaceFont* font, ColorRef background = NoColor) {
        bitmap = filled(200, 40, White);
        surface->attachTarget(bitmap);
        surface->selectFont(font);
        surface->setColors(Black, background);
        surface->setPosition(0, 0);
    }

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void init() {
        // A new surface per data row keeps pen, colours, position and callbacks of one row from
        // reaching the next.
        surface = std::make_unique<DrawSurface>(fonts);
        bitmap = filled(20, 20, Paper);
        surface->attachTarget(bitmap);
    }

    void drawBox_data() {
        QTest::addColumn<QRect>("corners"); // x1, y1 as topLeft; x2, y2 as bottomRight
        QTest::addColumn<int>("pen");
        QTest::addColumn<ColorRef>("fill");
        QTest::addColumn<QList<QRect>>("outline");
        QTest::addColumn<QRect>("inside");

        // The second corner is exclusive: a box from (2, 3) to (8, 9) covers columns 2 to 7 and
        // rows 3 to 8. The four strips, given as x, y, width and height, are its top, bottom, left
        // and right borders.
        const QList<QRect> thin{{2, 3, 6, 1}, {2, 8, 6, 1}, {2, 3, 1, 6}, {7, 3, 1, 6}};
        QTest::newRow("one pixel, no fill")
            << QRect(QPoint(2, 3), QPoint(8, 9)) << 1 << NoColor << thin << QRect();
        QTest::newRow("pen 0 draws like 1")
            << QRect(QPoint(2, 3), QPoint(8, 9)) << 0 << NoColor << thin << QRect();
        // A QRect built from two points keeps them in the order given, so reversed corners reach
        // drawBox() unchanged. It must paint the same pixels as with the corners in order.
        QTest::newRow("corners reversed")
            << QRect(QPoint(8, 9), QPoint(2, 3)) << 1 << NoColor << thin << QRect();
        QTest::newRow("x reversed only")
            << QRect(QPoint(8, 3), QPoint(2, 9)) << 1 << NoColor << thin << QRect();
        // The fill covers what the one-pixel line leaves free, columns 3 to 6 and rows 4 to 7.
        QTest::newRow("filled inside")
            << QRect(QPoint(2, 3), QPoint(8, 9)) << 1 << Green << thin << QRect(3, 4, 4, 4);
        // Line and fill have the same colour here, so the expected outline is one solid 6 x 6
        // block and no green inside is painted.
        QTest::newRow("fill -1 is the line colour")
            << QRect(QPoint(2, 3), QPoint(8, 9)) << 1 << DefaultColor << QList<QRect>{{2, 3, 6, 6}}
            << QRect();
        // Width 4 covers b-2 ... b+1 around the borders 5 and 14.
        QTest::newRow("pen 4") << QRect(QPoint(5, 5), QPoint(15, 15)) << 4 << NoColor
                               << QList<QRect>{{3, 3, 13, 4},
                                               {3, 12, 13, 4},
                                               {3, 3, 4, 13},
                                               {12, 3, 4, 13}}
                               << QRect();
        // Width 10 covers b-5 ... b+4 around 2 and 17, clipped at the bitmap's edges.
        QTest::newRow("pen 10 clipped")
            << QRect(QPoint(2, 2), QPoint(18, 18)) << 10 << NoColor
            << QList<QRect>{{0, 0, 20, 7}, {0, 12, 20, 8}, {0, 0, 7, 20}, {12, 0, 8, 20}}
            << QRect();
        QTest::newRow("pen 10 reversed")
            << QRect(QPoint(18, 18), QPoint(2, 2)) << 10 << NoColor
            << QList<QRect>{{0, 0, 20, 7}, {0, 12, 20, 8}, {0, 0, 7, 20}, {12, 0, 8, 20}}
            << QRect();
        // The borders take columns and rows 0 to 6 and from 12 on. Only 7 to 11 are left for the
        // fill, so the thick line must win where it would meet the fill.
        QTest::newRow("pen 10 over the fill")
            << QRect(QPoint(2, 2), QPoint(18, 18)) << 10 << Green
            << QList<QRect>{{0, 0, 20, 7}, {0, 12, 20, 8}, {0, 0, 7, 20}, {12, 0, 8, 20}}
            << QRect(7, 7, 5, 5);
        // Left and right border fall on the same column 4, and rows 4 to 8 are covered. Nothing is
        // left inside for the green fill.
        QTest::newRow("one pixel wide") << QRect(QPoint(4, 4), QPoint(5, 9)) << 1 << Green
                                        << QList<QRect>{{4, 4, 1, 5}} << QRect();
        // Equal x values make an empty box, and neither the pen of 3 nor the fill may paint
        // anything.
        QTest::newRow("no width draws nothing")
            << QRect(QPoint(4, 4), QPoint(4, 9)) << 3 << Green << QList<QRect>{} << QRect();
        QTest::newRow("no height draws nothing")
            << QRect(QPoint(4, 9), QPoint(12, 9)) << 1 << Green << QList<QRect>{} << QRect();
        // The corners are 4,000,000,000 apart, more than a 32-bit int holds, so computing the
        // width with plain ints would overflow. The upper border at row 30 covers rows 25 to 34,
        // all below the 20-row bitmap, so the expected picture stays untouched.
        QTest::newRow("far outside") << QRect(QPoint(-2000000000, 30), QPoint(2000000000, 40)) << 10
                                     << Green << QList<QRect>{} << QRect();
    }

    void drawBox() {
        QFETCH(QRect, corners);
        QFETCH(int, pen);
        QFETCH(ColorRef, fill);
        QFETCH(QList<QRect>, outline);
        QFETCH(QRect, inside);

        surface->setPenWidth(pen);
        surface->drawBox(corners.left(), corners.top(), corners.right(), corners.bottom(), 0, Red,
                         fill);

        QImage expected = filled(20, 20, Paper);
        paint(expected, inside, Green);
        for (const QRect& r : outline)
            paint(expected, r, Red);
        QCOMPARE(firstDifference(bitmap, expected), QString());
    }

    void drawBoxDefaultLineIsForeground() {
        surface->setColors(Blue, White);
        // The default line takes the foreground, blue, and the default fill takes the line's
        // colour. The box from 1 to 4 thus becomes a solid 3 x 3 block.
        surface->drawBox(1, 1, 4, 4, 0, DefaultColor, DefaultColor);
        QImage expected = filled(20, 20, Paper);
        paint(expected, QRect(1, 1, 3, 3), Blue);
        QCOMPARE(firstDifference(bitmap, expected), QString());
    }

    void clearTarget_data() {
        QTest::addColumn<ColorRef>("background");
        QTest::addColumn<ColorRef>("clearWith");
        QTest::addColumn<ColorRef>("expected");
        // Read from the palette at run time, as the system's button colour differs between
        // platforms and themes.
        const ColorRef button = fromQRgb(QGuiApplication::palette().color(QPalette::Button).rgb());
        QTest::newRow("explicit colour") << Green << Blue << Blue;
        QTest::newRow("-1 is the background") << Green << DefaultColor << Green;
        QTest::newRow("system background") << DefaultColor << DefaultColor << button;
    }

    void clearTarget() {
        QFETCH(ColorRef, background);
        QFETCH(ColorRef, clearWith);
        QFETCH(ColorRef, expected);
        surface->setColors(Black, background);
        // Clearing also sends the position back to the origin. Moving it away first makes the
        // check below prove that.
        surface->setPosition(7, 9);
        surface->clearTarget(clearWith);
        QCOMPARE(firstDifference(bitmap, filled(20, 20, expected)), QString());
        QCOMPARE(surface->getPosition(), QPoint(0, 0));
    }

    void transparentBackgroundKeepsItsColourForClearing() {
        surface->setColors(Black, Green);
        // NoColor makes text transparent but does not replace the background colour remembered for
        // clearing, so the clear below still paints green.
        surface->setColors(Black, NoColor);
        surface->clearTarget(DefaultColor);
        QCOMPARE(surface->readPixel(5, 5), Green);
    }

    void foregroundDefaultIsWindowText() {
        surface->setColors(DefaultColor, DefaultColor);
        // A box from 0 to 1 is a single pixel, enough to read back which colour the default
        // foreground became.
        surface->drawBox(0, 0, 1, 1, 0, DefaultColor, NoColor);
        QCOMPARE(surface->readPixel(0, 0),
                 fromQRgb(QGuiApplication::palette().color(QPalette::WindowText).rgb()));
    }

    void readPixel_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<ColorRef>("expected");
        QTest::newRow("marked pixel") << QPoint(3, 4) << rgb(1, 2, 3);
        QTest::newRow("neighbour") << QPoint(4, 4) << Paper;
        QTest::newRow("last pixel") << QPoint(19, 19) << Paper;
        // This row and the next three lie one step outside each edge of the 20 x 20 bitmap. They
        // must give DefaultColor instead of reading a pixel.
        QTest::newRow("left") << QPoint(-1, 4) << DefaultColor;
        QTest::newRow("above") << QPoint(3, -1) << DefaultColor;
        QTest::newRow("right") << QPoint(20, 4) << DefaultColor;
        QTest::newRow("below") << QPoint(3, 20) << DefaultColor;
    }

    void readPixel() {
        QFETCH(QPoint, point);
        QFETCH(ColorRef, expected);
        surface->drawBox(3, 4, 4, 5, 0, rgb(1, 2, 3), NoColor);
        QCOMPARE(surface->readPixel(point.x(), point.y()), expected);
    }

    void detachedSurfaceDrawsNothing() {
        // Without a target every call below has to be harmless: drawing leaves the former bitmap
        // as it was, reading gives DefaultColor as for a point outside, and the size is zero.
        surface->detachTarget();
        QVERIFY(!surface->hasTarget());
        surface->clearTarget(Red);
        surface->drawBox(0, 0, 10, 10, 0, Red, Red);
        surface->copyBitmap(filled(20, 20, Red));
        surface->printLine("XXXX");
        QCOMPARE(firstDifference(bitmap, filled(20, 20, Paper)), QString());
        QCOMPARE(surface->readPixel(0, 0), DefaultColor);
        QCOMPARE(surface->targetSize(), QSize(0, 0));
    }

    // Rendering the table into its bitmap must not leave its colours and pen on the drawing
    // area, and a bitmap made in place of a freed one must not inherit its state.
    void eachTargetKeepsItsOwnState() {
        QImage other = filled(20, 20, Paper);
        surface->setColors(Red, Green);
        surface->setPenWidth(5);
        surface->setPosition(3, 4);

        // A target seen for the first time starts with its own defaults: position at the origin,
        // window text as foreground and pen width 0.
        surface->attachTarget(other);
        QCOMPARE(surface->getPosition(), QPoint(0, 0));
        surface->drawBox(5, 5, 15, 15, 0, DefaultColor, NoColor);
        const ColorRef windowText = fromQRgb(QGuiApplication::palette().windowText().color().rgb());
        QCOMPARE(surface->readPixel(5, 5), windowText);
        QCOMPARE(surface->readPixel(4, 5), Paper); // pen width 0 draws one pixel

        // Returning to the first bitmap brings back its red foreground, its pen of 5 and its
        // position, all set before the switch.
        surface->attachTarget(bitmap);
        QCOMPARE(surface->getPosition(), QPoint(3, 4));
        surface->drawBox(5, 5, 15, 15, 0, DefaultColor, NoColor);
        QCOMPARE(surface->readPixel(3, 5), Red); // width 5 covers b - 2 ... b + 2

        // Forgetting the current target detaches it and drops its stored state. The attach that
        // follows must therefore start from the defaults, although the QImage object is the same.
        surface->forgetTarget(bitmap);
        QVERIFY(!surface->hasTarget());
        surface->attachTarget(bitmap);
        QCOMPARE(surface->getPosition(), QPoint(0, 0));
        // Assigning to the attached QImage wipes the earlier red lines while the surface goes on
        // drawing into the same object. If the pen of 5 had survived, pixel (4, 5) would no longer
        // be Paper.
        bitmap = filled(20, 20, Paper);
        surface->drawBox(5, 5, 15, 15, 0, DefaultColor, NoColor);
        QCOMPARE(surface->readPixel(5, 5), windowText);
        QCOMPARE(surface->readPixel(4, 5), Paper);
    }

    void windowTargetIsToldOfChanges() {
        int changes = 0;
        int refreshes = 0;
        // The first callback reports drawing, once for the whole box although it has both an
        // outline and a fill; the second answers refreshTarget(). Both refer to local counters, so
        // nothing may be drawn on this target after the test returns. The next init() replaces the
        // surface.
        surface->attachTarget(
            DrawTarget{&bitmap, [&changes] { ++changes; }, [&refreshes] { ++refreshes; }});
        surface->drawBox(0, 0, 5, 5, 0, Red, Green);
        QCOMPARE(changes, 1);
        QCOMPARE(surface->readPixel(2, 2), Green);
        surface->refreshTarget();
        QCOMPARE(refreshes, 1);
    }

    void heldPixels_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("needsPixels");
        // The number selects the case in heldPixels(), so rows and cases must be changed together.
        QTest::newRow("whole clear") << 0 << false;
        QTest::newRow("size") << 1 << false;
        QTest::newRow("box") << 2 << true;
        QTest::newRow("text") << 3 << true;
        QTest::newRow("pixel read") << 4 << true;
        QTest::newRow("copy") << 5 << true;
        QTest::newRow("saved bitmap") << 6 << true;
    }

    // A target that holds off making its pixels takes whole clears itself; anything that reads
    // or writes pixels asks for them first.
    void heldPixels() {
        QFETCH(int, operation);
        QFETCH(bool, needsPixels);
        bitmap = filled(20, 20, Paper);
        bool asked = false;
        QRgb cleared = 0;
        // The fifth member receives a whole clear as a QRgb, and the sixth is called when pixels
        // are needed. The change and refresh callbacks are left empty, which drawing must
        // tolerate.
        surface->attachTarget(DrawTarget{
            &bitmap, {}, {}, nullptr, [&](QRgb color) { cleared = color; }, [&] { asked = true; }});
        const QImage source = filled(5, 5, Red);
        QTemporaryDir dir;
        switch (operation) {
        case 0:
            surface->clearTarget(Green);
            QCOMPARE(cleared, toQRgb(Green));
            // The clear went to the callback alone, so the bitmap behind the target keeps its old
            // colour.
            QCOMPARE(bitmap.pixel(3, 3), toQRgb(Paper));
            break;
        case 1:
            QCOMPARE(surface->targetSize(), QSize(20, 20));
            break;
        case 2:
            surface->drawBox(0, 0, 5, 5, 0, Red, Green);
            break;
        case 3:
            surface->printLine(QStringLiteral("Lunes"));
            break;
        case 4:
            surface->readPixel(1, 1);
            break;
        case 5:
            surface->copyBitmap(source);
            break;
        case 6:
            QVERIFY(surface->saveBitmap(systemFileSystem(), dir.filePath(QStringLiteral("a.bmp")))
                        .ok());
            break;
        }
        QCOMPARE(asked, needsPixels);
    }

    void setPosition_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // Halves go to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4. Rounding halves
        // upwards would give 3 for the first, and cutting off would give 3 for the second.
        QTest::newRow("2.5 to even 2") << 2.5 << 2;
        QTest::newRow("3.5 to even 4") << 3.5 << 4;
        QTest::newRow("-2.5 to even -2") << -2.5 << -2;
        QTest::newRow("below half") << 45.49 << 45;
        QTest::newRow("above half") << 44.51 << 45;
        QTest::newRow("whole") << 7.0 << 7;
    }

    void setPosition() {
        QFETCH(double, value);
        QFETCH(int, expected);
        // The negated value goes into y, so each row checks both signs, and a mix-up of x and y
        // shows as well.
        surface->setPosition(value, -value);
        QCOMPARE(surface->getPosition(), QPoint(expected, -expected));
    }

    void copyBitmap_data() {
        QTest::addColumn<QSize>("sourceSize");
        QTest::addColumn<QSize>("targetSize");
        QTest::newRow("source larger") << QSize(984, 536) << QSize(300, 200);
        QTest::newRow("source smaller") << QSize(7, 5) << QSize(20, 20);
        // Only the common area is copied, at the top left and without scaling: 30 x 10 onto 20 x
        // 20 replaces the upper 20 x 10 pixels and leaves the rest as Paper.
        QTest::newRow("wider, shorter") << QSize(30, 10) << QSize(20, 20);
    }

    void copyBitmap() {
        QFETCH(QSize, sourceSize);
        QFETCH(QSize, targetSize);
        // The source gets colours that change with x and y, so a shifted, stretched or mirrored
        // copy differs from the expected image.
        QImage source = DrawSurface::newBitmap(sourceSize.width(), sourceSize.height());
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        bitmap = filled(targetSize.width(), targetSize.height(), Paper);
        surface->attachTarget(bitmap);

        surface->copyBitmap(source);

        QImage expected = filled(targetSize.width(), targetSize.height(), Paper);
        for (int y = 0; y < std::min(source.height(), expected.height()); ++y)
            for (int x = 0; x < std::min(source.width(), expected.width()); ++x)
                expected.setPixel(x, y, source.pixel(x, y));
        QCOMPARE(firstDifference(bitmap, expected), QString());
    }

    void saveBitmap() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        surface->drawBox(2, 3, 9, 7, 0, Red, Green);
        QVERIFY(surface->saveBitmap(systemFileSystem(), QString()).ok());
        QVERIFY(QDir(dir.path()).isEmpty());

        const QString path = dir.filePath("tabla.bmp");
        QVERIFY(surface->saveBitmap(systemFileSystem(), path).ok());
        QImage read = QImageReader(path).read();
        // Qt's own reader decodes the file independently of the surface. Converting to RGB32 keeps
        // the comparison to colours, whatever pixel format the reader chose.
        QCOMPARE(firstDifference(read.convertToFormat(QImage::Format_RGB32), bitmap), QString());
    }

    void printLineDrawsInTheBandAndMovesDown() {
        const SurfaceFont* font = textFont();
        startText(font);
        surface->setPosition(3, 4);
        surface->printLine("XgX");
        // The next line starts at x = 0, not at the 3 this one began with, and lies one lineHeight
        // lower.
        QCOMPARE(surface->getPosition(), QPoint(0, 4 + font->lineHeight));
        const QSize size = surface->measureText("XgX");
        const QRect ink = inkBounds(bitmap);
        QVERIFY(!ink.isEmpty());
        // The g reaches below the baseline, so this also checks that descenders stay within the
        // measured height.
        QVERIFY2(QRect(QPoint(3, 4), size).contains(ink), qPrintable(QString("%1,%2 %3x%4")
                                                                         .arg(ink.x())
                                                                         .arg(ink.y())
                                                                         .arg(ink.width())
                                                                         .arg(ink.height())));
    }

    void opaqueBackgroundFillsTheTextCell() {
        const SurfaceFont* font = textFont();
        startText(font, Green);
        surface->setPosition(10, 10);
        surface->printLine("X ");
        const int height = surface->measureText("X ").height();
        QCOMPARE(height, font->measurer->height());
        QVERIFY(font->lineHeight >= height);
        for (int y = 0; y < bitmap.height(); ++y) {
            const bool inBand = y >= 10 && y < 10 + height;
            QCOMPARE(surface->readPixel(9, y), White);
            // The last column of the measured width belongs to the trailing blank, so no glyph
            // hides the background there. Green must fill the height of the measured text, which
            // may be less than the line height, and must stop before the next column.
            QCOMPARE(surface->readPixel(10 + surface->measureText("X ").width() - 1, y),
                     inBand ? Green : White);
            QCOMPARE(surface->readPixel(10 + surface->measureText("X ").width(), y), White);
        }
    }

    void printLineStartsNoFurtherLeftThanThePosition() {
        // Mask 2 is italic, where a j can reach left of its own origin. The ink must still begin
        // at the requested x of 5 or to the right of it.
        startText(textFont("Times New Roman", 2));
        surface->setPosition(5, 2);
        surface->printLine("jjjj");
        const QRect ink = inkBounds(bitmap);
        QVERIFY(!ink.isEmpty());
        QVERIFY(ink.left() >= 5);
    }

    void transparentTextKeepsTheBackground() {
        startText(textFont());
        // A blank has no ink of its own, so any changed pixel would come from a background that
        // should not be painted.
        surface->printLine(" ");
        QCOMPARE(firstDifference(bitmap, filled(200, 40, White)), QString());
    }

    // What is measured is exactly what is drawn: printing a text in two pieces, the second
    // at the measured width of the first, paints the same pixels as printing it whole.
    void measuredWidthIsTheDrawnWidth_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::newRow("sans") << "Arial" << 0 << "Hola, qué tal "
                              << "Horario";
        // Pairs such as AV and Ty are ones that kerning can draw closer together, which would make
        // widths depend on neighbouring letters.
        QTest::newRow("bold tahoma") << "MS Sans Serif" << 1 << "WAVE Ty"
                                     << "HAY";
        QTest::newRow("serif") << "Times New Roman" << 16 << "LAVA fi "
                               << "Lunes";
    }

    void measuredWidthIsTheDrawnWidth() {
        QFETCH(QString, face);
        QFETCH(int, mask);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        startText(textFont(face, mask));
        surface->printLine(head + tail);
        // QImage shares its pixels until one copy changes. startText() assigns a new image to
        // bitmap, so this one keeps the first result.
        const QImage whole = bitmap;

        startText(textFont(face, mask));
        surface->printLine(head);
        // The first printLine() moved down a line, so y goes back to 0 and x to the measured end
        // of the head.
        surface->setPosition(surface->measureText(head).width(), 0);
        surface->printLine(tail);
        QCOMPARE(firstDifference(bitmap, whole), QString());
        // Widths must simply add up, or text placed piece by piece would drift away from the same
        // text drawn whole.
        QCOMPARE(surface->measureText(head + tail).width(),
                 surface->measureText(head).width() + surface->measureText(tail).width());
    }

    void lineBreakCharactersAreDrawnAsBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR") << "a\rb";
        QTest::newRow("LF") << "a\nb";
        QTest::newRow("CR LF") << "a\r\nb";
    }

    void lineBreakCharactersAreDrawnAsBoxes() {
        QFETCH(QString, text);
        QString shown = text;
        // Each control character becomes one box, so CR LF gives two. The expected picture is made
        // by printing U+25A1 itself.
        shown.replace('\r', QChar(0x25A1)).replace('\n', QChar(0x25A1));
        const SurfaceFont* font = textFont("Arial");

        startText(font);
        surface->printLine(shown);
        const QImage expected = bitmap;
        startText(font);
        surface->printLine(text);
        QCOMPARE(firstDifference(bitmap, expected), QString());
        // The position moves down by a single line even when the text holds a line feed, since
        // printLine() does not break lines.
        QCOMPARE(surface->getPosition(), QPoint(0, font->lineHeight));
        QCOMPARE(surface->measureText(text), surface->measureText(shown));
        QVERIFY(surface->measureText(text).width() > surface->measureText("ab").width());
    }

    void justificationWidensTheSpaces() {
        const QString text = "X X X X";
        startText(textFont());
        surface->printLine(text);
        const auto plain = inkColumns(bitmap);
        // Each X must form one unbroken run, so that run numbers match word numbers in the
        // comparison below.
        QCOMPARE(plain.size(), 4);

        startText(textFont());
        surface->setJustification(19, 3);
        surface->printLine(text);
        const auto spread = inkColumns(bitmap);
        QCOMPARE(spread.size(), 4);
        // 19 extra pixels over 3 blanks are 6 each with 1 left over, which goes to the first gap.
        // The gaps grow by 7, 6 and 6, so the words move by 0, 7, 13 and 19 in total.
        const int shifts[] = {0, 7, 13, 19};
        for (int word = 0; word < 4; ++word)
            QCOMPARE(spread[word].first - plain[word].first, shifts[word]);
        // Justification affects drawing only; the measured width stays that of the plain text.
        QCOMPARE(surface->measureText(text).width(), textFont()->measurer->textWidth(text));

        startText(textFont());
        surface->setJustification(19, 3);
        // Zero extra over zero blanks switches justification off again and must not lead to a
        // division by zero.
        surface->setJustification(0, 0);
        surface->printLine(text);
        QCOMPARE(inkColumns(bitmap), plain);
    }

    void decorationsSpanTheWholeText_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("underline") << 4;
        QTest::newRow("strike-out") << 8;
    }

    void decorationsSpanTheWholeText() {
        QFETCH(int, mask);
        startText(textFont("Arial", mask));
        surface->setPosition(2, 0);
        surface->printLine("A   ");
        const int last = 2 + surface->measureText("A   ").width() - 1;
        const auto columns = inkColumns(bitmap);
        // Letter and trailing blanks form a single run only if the line continues under or through
        // all of them, right up to the last measured column.
        QCOMPARE(columns.size(), 1);
        QCOMPARE(columns.first(), qMakePair(2, last));
    }

    // Where the face puts it below the line's band (Courier New at 6 points), the underline
    // moves up into the band's last rows rather than being clipped away.
    void underlineShowsAtEverySize_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("leading");
        for (const char* face :
             {"Times New Roman", "Arial", "Courier New", "MS Sans Serif", "Tahoma"}) {
            // addRow() formats the row's name, so each face gets two distinct ones. The value's
            // type must match the int column, hence the cast of StyleLeading in the second row.
            QTest::addRow("%s", face) << QString::fromLatin1(face) << 0;
            QTest::addRow("%s, Leading", face) << QString::fromLatin1(face) << int(StyleLeading);
        }
    }

    void underlineShowsAtEverySize() {
        QFETCH(QString, face);
        QFETCH(int, leading);
        for (int points = 6; points <= 70; ++points) {
            const SurfaceFont* font = surface->requestFont(face, points, StyleUnderline | leading);
            // The band starts at row 10 and has ten spare rows above and below it, so an underline
            // drawn outside the band shows up as ink instead of being cut off by the bitmap.
            bitmap = filled(120, font->lineHeight + 20, White);
            surface->attachTarget(bitmap);
            surface->selectFont(font);
            surface->setColors(Black, NoColor);
            surface->setPosition(0, 10);
            // Blanks draw no glyph: all the ink is the underline's.
            surface->printLine("   ");
            const QRect ink = inkBounds(bitmap);
            // The face's line width can come out as 0 at small sizes, but at least one row must be
            // drawn.
            const int thickness = std::max(1, font->measurer->metrics().lineWidth());
            // One data row runs through 65 sizes, so the message names the size that failed.
            const QString at = QStringLiteral("%1 points").arg(points);
            QVERIFY2(!ink.isEmpty(), qPrintable(at));
            QVERIFY2(ink.top() >= 10 && ink.bottom() < 10 + font->lineHeight, qPrintable(at));
            QVERIFY2(ink.height() == thickness, qPrintable(at));
        }
    }
};

// The palette and the fonts used above need the application object that this macro creates before
// running the tests.
QTEST_MAIN(DrawSurfaceTest)
#include "tst_draw_surface.moc"
