/*
 * Tests the small box that shows a captured colour as a swatch and as a hexadecimal number.
 * Content and layout are read from boxes that are built but not shown. The ways of ending and the
 * nesting of two boxes go through showCapturedColorBox, which blocks until its box ends, so those
 * tests schedule their actions before calling it.
 */
#include "draw/colorconv.h"
#include "draw/fontsetup.h"
#include "support.h"
#include "ui/capturedcolor/capturedcolorbox.h"
#include "ui/controls/imagecontrol.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace quelvara;

namespace {

// Finds a child by its number, which is its object name; null if no child of type T has it.
template <class T> T* control(const QWidget& box, int id) {
    return box.findChild<T*>(QString::number(id));
}

QString shownText(const QWidget& box) {
    return control<QLabel>(box, CapturedText)->text();
}

// Reads the control's own image and not the screen, so the box need not be visible. The
// coordinates are those of the image.
ColorRef swatchPixel(const QWidget& box, int x, int y) {
    return fromQRgb(control<ImageControl>(box, CapturedSwatch)->image().pixel(x, y));
}

// Returns a list of its own, so boxes may be closed while a caller walks through it. Hidden boxes
// are left out, and the order is not one to rely on.
QList<CapturedColorBox*> openBoxes() {
    QList<CapturedColorBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<CapturedColorBox*>(widget); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

} // namespace

class CapturedColorBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Must come before the first box is built, since the layout test checks which font family is
    // really used.
    void initTestCase() { installFontSubstitutions(); }

    void showsTheColourAsSwatchAndNumber_data() {
        QTest::addColumn<int>("color");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("swatch");

        // Red is the lowest byte and blue the third: 18, 52 and 86 are hex 12, 34 and 56, which
        // gives 00563412.
        QTest::newRow("red 18 green 52 blue 86")
            << int(rgb(18, 52, 86)) << QStringLiteral("&H00563412") << qRgb(18, 52, 86);
        QTest::newRow("white") << int(White) << QStringLiteral("&H00FFFFFF") << qRgb(255, 255, 255);
        QTest::newRow("black") << int(Black) << QStringLiteral("&H00000000") << qRgb(0, 0, 0);
        QTest::newRow("pure red") << int(rgb(255, 0, 0)) << QStringLiteral("&H000000FF")
                                  << qRgb(255, 0, 0);
        QTest::newRow("pure blue")
            << int(rgb(0, 0, 255)) << QStringLiteral("&H00FF0000") << qRgb(0, 0, 255);
        // With -1 the number has its 32 bits set, hence eight F digits, while the swatch falls
        // back to the palette's button colour.
        QTest::newRow("none: button face") << -1 << QStringLiteral("&HFFFFFFFF")
                                           << QApplication::palette().color(QPalette::Button).rgb();
    }
    void showsTheColourAsSwatchAndNumber() {
        QFETCH(int, color);
        QFETCH(QString, text);
        QFETCH(QRgb, swatch);
        CapturedColorBox box(color);
        QCOMPARE(shownText(box), text);
        QCOMPARE(control<QLabel>(box, CapturedText)->textFormat(), Qt::PlainText);
        QCOMPARE(swatchPixel(box, 0, 0), fromQRgb(swatch));
        // Near the corner opposite to (0, 0) of the 288 by 88 control, so the colour must reach
        // across the swatch.
        QCOMPARE(swatchPixel(box, 285, 85), fromQRgb(swatch));
    }

    void layout() {
        CapturedColorBox box(Black);
        QCOMPARE(box.windowTitle(), QStringLiteral("Color Captado"));
        QCOMPARE(box.size(), QSize(302, 170));
        QVERIFY(!box.parentWidget());
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(box.windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(box.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());

        QCOMPARE(control<ImageControl>(box, CapturedSwatch)->geometry(), QRect(8, 8, 288, 88));
        auto* label = control<QLabel>(box, CapturedText);
        QCOMPARE(label->geometry(), QRect(8, 104, 288, 24));
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        auto* accept = control<QPushButton>(box, CapturedAccept);
        QCOMPARE(accept->geometry(), QRect(232, 136, 64, 24));
        QCOMPARE(accept->text(), QStringLiteral("Aceptar"));
        // Rounded to the nearest pixel: 14 points are 19 px at 96 dpi, 10 points 13 px.
        QCOMPARE(label->font().pixelSize(), 19);
        // Points become pixels as size * 96 / 72: 14 gives 18.67 and so 19, 10 gives 13.33 and so
        // 13.
        QCOMPARE(accept->font().pixelSize(), 13);
        QVERIFY(label->font().bold() && accept->font().bold());
        // QFontInfo reports the font found after substitution, whereas font() would just repeat
        // the one requested.
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("DejaVu Sans Condensed"));
    }

    void endsThrough_data() {
        QTest::addColumn<int>("way"); // 0 "Aceptar", 1 Escape, 2 a close request
        QTest::newRow("Aceptar") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close request") << 2;
    }
    void endsThrough() {
        QFETCH(int, way);
        bool seen = false;
        // Registered first, because the call below does not return until this handler has ended
        // the box.
        whenShown<CapturedColorBox>([&seen, way](CapturedColorBox& box) {
            seen = true;
            if (way == 0)
                QTest::mouseClick(control<QPushButton>(box, CapturedAccept), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        showCapturedColorBox(White); // returns once the box has ended
        // Shows that the box really appeared; without it, a call that returned at once would pass
        // too.
        QVERIFY(seen);
        QVERIFY(openBoxes().isEmpty());
    }

    void eachBoxKeepsTheValueItWasOpenedWith() {
        QStringList texts;
        // The first box opens last in the text: its call at the end runs the loop in which this
        // timer fires. The timer opens the white box, whose loop then runs the inner timer while
        // both are visible.
        QTimer::singleShot(20, [&texts] {
            // From inside the first box's loop, as a second capture would come.
            QTimer::singleShot(20, [&texts] {
                // Both texts are collected before a box is accepted, since an accepted box is
                // hidden and openBoxes would skip it.
                for (CapturedColorBox* box : openBoxes())
                    texts << shownText(*box);
                // Both must be ended: the first call can return only after the nested one has.
                for (CapturedColorBox* box : openBoxes())
                    box->accept();
            });
            showCapturedColorBox(White);
        });
        showCapturedColorBox(rgb(18, 52, 86));
        // Sorted because the order of top-level widgets is not fixed; "&H00563412" comes before
        // "&H00FFFFFF".
        texts.sort();
        QCOMPARE(texts, QStringList({"&H00563412", "&H00FFFFFF"}));
    }
};

QTEST_MAIN(CapturedColorBoxTest)
#include "tst_ui_capturedcolorbox.moc"
