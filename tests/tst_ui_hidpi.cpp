// Drawing controls on a screen of device pixel ratio 2 (the whole program runs under
// QT_SCALE_FACTOR=2).

#include "document/cell.h"
#include "document/timetable.h"
#include "document/windows1252.h"
#include "draw/drawsurface.h"
#include "draw/fontsetup.h"
#include "draw/tablerenderer.h"
#include "editor/celleditstate.h"
#include "support.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/commandids.h"
#include "ui/controls/fontlist.h"
#include "ui/controls/imagecontrol.h"
#include "ui/drawingarea.h"
#include "ui/favourites/favouritesdialog.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace quelvara;

namespace {

// What the control shows inside its border, in device pixels.
QImage shownInside(ImageControl& control) {
    const qreal ratio = control.devicePixelRatioF();
    const QSize inside(int(std::ceil(control.image().width() * ratio)),
                       int(std::ceil(control.image().height() * ratio)));
    const int border = int(std::round(ImageControlBorder * ratio));
    QImage shown = control.grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown.copy(QRect(QPoint(border, border), inside));
}

QImage doubled(const QImage& image) {
    return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// What shows of black text on white: where anything but white is, and its darkest pixel.
struct Ink {
    QRect box;
    QRgb darkest = qRgb(255, 255, 255);
};

Ink inkOf(const QImage& image) {
    Ink seen;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) | 0xFF000000;
            if (pixel == qRgb(255, 255, 255))
                continue;
            seen.box |= QRect(x, y, 1, 1);
            if (qGray(pixel) < qGray(seen.darkest))
                seen.darkest = pixel;
        }
    return seen;
}

QImage withoutRatio(QImage image) {
    image.setDevicePixelRatio(1);
    return image;
}

} // namespace

class HiDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tableShownAtTheRatio();
    void rasterSizedInWholeDevicePixels_data();
    void rasterSizedInWholeDevicePixels();
    void cellPreviewShownAtTheRatio();
    void favouritesSampleShownAtTheRatio();
};

void HiDpiTest::initTestCase() {
    installFontSubstitutions();
}

// The area shows the table painted at 2x from its layout, is repainted after a change, and
// keeps its 1x image (the colour capture reads that).
void HiDpiTest::tableShownAtTheRatio() {
    DrawingArea area;
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QCOMPARE(area.devicePixelRatioF(), 2.0);

    DrawSurface surface;
    TableRenderer renderer(surface);
    Timetable table;
    table.createTimetable(5, 4, Black, 1);
    Cell& cell = table.cellAt(1, 1);
    cell.text = encodeWindows1252(u"Matemáticas y Lengua");
    cell.alignment = AlignCenter;
    renderer.newTableBitmap();
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    renderer.showTable(area.target());

    const auto expected = [&renderer] {
        QImage image(1964, 1068, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.paintBitmapContent(painter, QRect(0, 0, 982, 534), 2);
        return image;
    };
    QCOMPARE(area.image().size(), QSize(982, 534));
    QCOMPARE(area.image(), renderer.tableBitmap().copy(0, 0, 982, 534));
    const QImage shown = shownInside(area);
    QCOMPARE(shown, expected());
    QVERIFY(shown != doubled(area.image())); // painted sharp, not blown up

    cell.text = encodeWindows1252(u"Historia");
    renderer.clearTableBitmap();
    renderer.renderTable(table);
    renderer.drawCell(table, cell);
    renderer.showTable(area.target());
    QCOMPARE(shownInside(area), expected());
}

void HiDpiTest::rasterSizedInWholeDevicePixels_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1.25") << 1.25 << QSize(1228, 668); // 1,227.5 x 667.5 rounded up
    QTest::newRow("1.5") << 1.5 << QSize(1473, 801);
    QTest::newRow("2") << 2.0 << QSize(1964, 1068);
}

// Any ratio gets its own picture; going back to 2 paints the 2x picture again.
void HiDpiTest::rasterSizedInWholeDevicePixels() {
    QFETCH(double, ratio);
    QFETCH(QSize, size);
    DrawingArea area;
    DrawSurface surface;
    surface.attachTarget(area.target());
    surface.clearTarget(White);
    surface.drawBox(10, 10, 500, 300, 0, Black, NoColor);
    const QImage& sharp = area.sharpImage(ratio);
    QCOMPARE(sharp.size(), size);
    QCOMPARE(sharp.devicePixelRatio(), ratio);
    // The box's left edge at round(k * 10), its right edge's last column before round(k * 500).
    const int row = int(std::round(ratio * 100));
    QCOMPARE(sharp.pixel(int(std::round(ratio * 10)), row), qRgb(0, 0, 0));
    QCOMPARE(sharp.pixel(int(std::round(ratio * 10)) - 1, row), qRgb(255, 255, 255));
    QCOMPARE(sharp.pixel(int(std::round(ratio * 500)) - 1, row), qRgb(0, 0, 0));
    QCOMPARE(sharp.pixel(int(std::round(ratio * 500)), row), qRgb(255, 255, 255));
}

// The preview's word at 2x: where the 1x word is, twice as far in and twice as large, in the
// text colour, and sharp rather than the 1x picture blown up.
void HiDpiTest::cellPreviewShownAtTheRatio() {
    testsupport::PrivateSettings settings;
    CellEditState state;
    ColorRef captured = Black;
    ColorChooser chooser;
    CellPropertiesDialog dialog(state, captured, chooser, fontFamilies());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* preview = dialog.findChild<ImageControl*>(QString::number(CellPreview));
    QVERIFY(preview);

    const QImage oneX = preview->image();
    QCOMPARE(withoutRatio(preview->sharpImage(1)), oneX); // everything drawn was recorded
    const QImage shown = shownInside(*preview);
    QCOMPARE(shown, withoutRatio(preview->sharpImage(2)));
    const Ink small = inkOf(oneX);
    const Ink large = inkOf(shown);
    QVERIFY(!small.box.isEmpty());
    QVERIFY(std::abs(large.box.left() - 2 * small.box.left()) <= 1);
    QVERIFY(std::abs(large.box.top() - 2 * small.box.top()) <= 1);
    QVERIFY(std::abs(large.box.width() - 2 * small.box.width()) <= 3);
    QVERIFY(std::abs(large.box.height() - 2 * small.box.height()) <= 3);
    QCOMPARE(large.darkest, qRgb(0, 0, 0)); // black text: stems at 2x are solid
    QVERIFY(shown != doubled(oneX));
}

// The sample under the palette: what is shown is what was drawn, painted at 2x.
void HiDpiTest::favouritesSampleShownAtTheRatio() {
    QTemporaryDir folder;
    ColorRef captured = Black;
    ColorChooser chooser;
    FavouritesDialog dialog(folder.path() + QLatin1Char('/'), captured, chooser);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* sample = dialog.findChild<ImageControl*>(QString::number(FavouritesSelectedArea));
    QVERIFY(sample);
    const QImage oneX = sample->image();
    QCOMPARE(withoutRatio(sample->sharpImage(1)), oneX); // everything drawn was recorded
    const QImage shown = shownInside(*sample);
    QCOMPARE(shown, withoutRatio(sample->sharpImage(2)));
    QVERIFY(shown != doubled(oneX));
}

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ui_hidpi.moc"
