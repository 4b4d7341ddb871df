/*
 * Checks how a request for a face, a point size and a style mask becomes a real font, and how text
 * is measured and split with it. Font substitutions are installed once before the tests, because
 * the expected family names depend on them. Most tests build a FontCache for a given dpi, request
 * fonts and compare the returned record: its QFont, pixel height, line height and measurer. The
 * splitting test uses a measurer of fixed width instead, so its numbers do not depend on installed
 * fonts.
 */
#include "draw/fontcache.h"
#include "draw/fontmeasurer.h"
#include "draw/fontsetup.h"
#include "draw/textmeasurer.h"
#include "support.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

using namespace quelvara;

namespace {} // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        installFontSubstitutions();
        installFontSubstitutions(); // a second call changes nothing
    }

    void windowsFacesResolve_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("family");
        QTest::newRow("MS Sans Serif bold") << "MS Sans Serif" << 1 << "DejaVu Sans Condensed";
        QTest::newRow("Tahoma") << "Tahoma" << 0 << "DejaVu Sans Condensed";
        QTest::newRow("Times New Roman") << "Times New Roman" << 0 << "Liberation Serif";
        QTest::newRow("Arial italic") << "Arial" << 2 << "Liberation Sans";
        QTest::newRow("Courier New") << "Courier New" << 0 << "Liberation Mono";
    }

    void windowsFacesResolve() {
        QFETCH(QString, face);
        QFETCH(int, mask);
        QFETCH(QString, family);
        FontCache cache(96);
        const SurfaceFont* font = cache.requestFont(face, 10, mask);
        // QFontInfo describes the font that was matched, while the QFont itself still carries what
        // was asked for, so the substitution shows only here.
        const QFontInfo info(font->font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.bold(), bool(mask & 1));
        // The mask test yields 2 for italic, not 1. The cast to bool gives QCOMPARE two operands
        // of the same type and value.
        QCOMPARE(info.italic(), bool(mask & 2));
        // Text is measured and drawn from the very font the toolkit resolves.
        QCOMPARE(font->measurer->rawFont().familyName().toLower(), family.toLower());
    }

    // The font lists offer these names, so a fresh cell's face is found there.
    void substitutedFacesAreListed() {
        const QStringList expected{"Times New Roman", "Arial", "Courier New", "MS Sans Serif",
                                   "Tahoma"};
        // Comparing the lists also fixes their order, so adding or moving a face means changing
        // this test too.
        QCOMPARE(substitutedWindowsFaces(), expected);
    }

    void styleMask_data() {
        QTest::addColumn<int>("mask");
        QTest::newRow("plain") << 0;
        QTest::newRow("bold") << 1;
        QTest::newRow("italic underline") << 6;
        QTest::newRow("strike-out") << 8;
        // 31 sets all five bits, 16 + 8 + 4 + 2 + 1. The four style bits must still come through
        // when the leading bit, 16, is set as well.
        QTest::newRow("everything") << 31;
    }

    void styleMask() {
        QFETCH(int, mask);
        FontCache cache(96);
        const QFont& font = cache.requestFont("Arial", 10, mask)->font;
        QCOMPARE(font.weight(), mask & 1 ? QFont::Bold : QFont::Normal);
        QCOMPARE(font.italic(), bool(mask & 2));
        QCOMPARE(font.underline(), bool(mask & 4));
        QCOMPARE(font.strikeOut(), bool(mask & 8));
    }

    void identicalRequestsShareOneFont() {
        FontCache cache(96);
        const SurfaceFont* first = cache.requestFont("Arial", 12, 1);
        // Pointers are compared, not contents: equal requests yield the same record, and a change
        // of face, size or mask alone yields another.
        QCOMPARE(cache.requestFont("Arial", 12, 1), first);
        QVERIFY(cache.requestFont("Arial", 12, 0) != first);
        QVERIFY(cache.requestFont("Arial", 11, 1) != first);
        QVERIFY(cache.requestFont("Tahoma", 12, 1) != first);

        // Only the first 31 characters of a face count. The 35 characters of the longer name must
        // reach the same record as the 31, and none of the 31 may be lost from the family.
        const QString longFace = QString(31, 'x');
        QCOMPARE(cache.requestFont(longFace + "yyyy", 10, 0), cache.requestFont(longFace, 10, 0));
        QCOMPARE(cache.requestFont(longFace, 10, 0)->font.family(), longFace);

        FontCache redraws(96);
        for (int i = 0; i < 100; ++i) {
            redraws.requestFont("Arial", 10, 0);
            redraws.requestFont("Arial", 10, 1);
            redraws.requestFont("Times New Roman", 14, 0);
        }
        // The loop makes 300 requests for three distinct fonts, so the cache may not grow with
        // each redraw.
        QCOMPARE(redraws.size(), std::size_t(3));
    }

    void sharedCacheUsesTheScreenResolution() {
        QCOMPARE(FontCache::shared().dpi(), 96); // offscreen screens report 96 dpi
        // 10 points at 96 dpi are 13.33 pixels.
        QCOMPARE(FontCache::shared().requestFont("Arial", 10, 0)->pixelHeight, 13);
    }

    void pixelHeight_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("height");
        QTest::newRow("10 pt") << 96 << 10 << 13;
        // A size of 0 is taken as 8 points: 8 * 96 / 72 = 10.67, which rounds to 11 as in the next
        // row.
        QTest::newRow("0 pt means 8") << 96 << 0 << 11;
        QTest::newRow("8 pt") << 96 << 8 << 11;
        QTest::newRow("9 pt") << 96 << 9 << 12;
        QTest::newRow("12 pt") << 96 << 12 << 16;
        QTest::newRow("10 pt at 120 dpi") << 120 << 10 << 17; // 16.67
        QTest::newRow("11 pt at 120 dpi") << 120 << 11 << 18; // 18.33
    }

    void pixelHeight() {
        QFETCH(int, dpi);
        QFETCH(int, points);
        QFETCH(int, height);
        FontCache cache(dpi);
        const SurfaceFont* font = cache.requestFont("Arial", points, 0);
        QCOMPARE(font->pixelHeight, height);
        // Without the leading flag the computed height goes to the QFont unchanged as its pixel
        // size.
        QCOMPARE(font->font.pixelSize(), height);
        // A line is never shorter than the characters it holds.
        const QFontMetrics fm(font->font);
        QVERIFY(font->lineHeight >= fm.ascent() + fm.descent());
    }

    // With the leading flag the height is the whole cell, so the characters come out smaller.
    void leadingFlagMakesTheCellHeight_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("points");
        QTest::newRow("Arial 10") << "Arial" << 10;
        QTest::newRow("Times New Roman 12") << "Times New Roman" << 12;
        QTest::newRow("Arial 36") << "Arial" << 36;
    }

    void leadingFlagMakesTheCellHeight() {
        QFETCH(QString, face);
        QFETCH(int, points);
        FontCache cache(96);
        const SurfaceFont* plain = cache.requestFont(face, points, 0);
        const SurfaceFont* cell = cache.requestFont(face, points, 16);
        QCOMPARE(cell->pixelHeight, plain->pixelHeight);
        const QFontMetrics fm(cell->font);
        // QFont takes whole pixel sizes, so ascent plus descent cannot meet every height exactly;
        // one pixel either way is accepted.
        QVERIFY2(std::abs(fm.ascent() + fm.descent() - cell->pixelHeight) <= 1,
                 qPrintable(QString::number(fm.ascent() + fm.descent())));
        QVERIFY(cell->font.pixelSize() < plain->font.pixelSize());
    }

    void splitToWidth_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fitting"); // characters that fit
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Six characters reach as far as "AAAA B", and the last space among them is at index 4.
        // The break comes before that space, so the second part keeps it.
        QTest::newRow("break before the last word") << "AAAA BBBB" << 6 << "AAAA"
                                                    << " BBBB";
        // The space at index 4 is itself the first character that does not fit, yet it still
        // serves as the break.
        QTest::newRow("break at the fit count") << "AAAA BBBB" << 4 << "AAAA"
                                                << " BBBB";
        QTest::newRow("last space wins") << "AAA BB CC" << 7 << "AAA BB"
                                         << " CC";
        // Without a usable space the word is not cut: the first part stays empty and the whole
        // text goes to the second.
        QTest::newRow("long word") << "AAAAAAAAAA" << 6 << ""
                                   << "AAAAAAAAAA";
        QTest::newRow("space at 0 is no break") << " AAAAAA" << 4 << ""
                                                << " AAAAAA";
        QTest::newRow("nothing fits") << "A B" << 0 << ""
                                      << "A B";
        QTest::newRow("fits") << "AAAA" << 6 << "AAAA"
                              << "";
        QTest::newRow("fits exactly") << "AA BB" << 5 << "AA BB"
                                      << "";
        QTest::newRow("empty") << "" << 3 << ""
                               << "";
        // CR and LF count towards the fit and do not end a line. Six characters fit, and the space
        // at index 6 is the break.
        QTest::newRow("CR LF are letters") << "AA\r\nBB CC" << 6 << "AA\r\nBB"
                                           << " CC";
    }

    void splitToWidth() {
        QFETCH(QString, text);
        QFETCH(int, fitting);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const testsupport::FixedMeasurer measurer(3);
        // Two spare pixels are less than one character of width 3, so they must not change the
        // split: six characters fit in 18 and in 20, and a seventh needs 21.
        for (int slack : {0, 2}) {
            // The namespace is spelled out because the test method of the same name hides the free
            // function inside this class.
            const TextSplit split = quelvara::splitToWidth(text, fitting * 3 + slack, measurer);
            QCOMPARE(split.first.toString(), first);
            QCOMPARE(split.second.toString(), second);
        }
    }

    void fontMeasurerFitsLikeItsWidths_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("text");
        QTest::newRow("sans") << "Arial"
                              << "Clase de matemáticas, aula 3 — WWW iii";
        QTest::newRow("bold tahoma") << "MS Sans Serif"
                                     << "Lunes\r\nMartes  Miércoles €";
    }

    void fontMeasurerFitsLikeItsWidths() {
        QFETCH(QString, face);
        QFETCH(QString, text);
        FontCache cache(96);
        const FontMeasurer& m = *cache.requestFont(face, 10, 1)->measurer;
        // The qualified call runs the base class's fitCount, which serves as the reference for
        // FontMeasurer's own. The widths run from a negative one to one pixel past the full text,
        // so both ends are covered.
        for (int width = -1; width <= m.textWidth(text) + 1; ++width)
            QCOMPARE(m.fitCount(text, width), m.TextMeasurer::fitCount(text, width));
    }
};

// The application object made here must exist before fonts or the screen are queried. The moc
// include follows because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FontsTest)
#include "tst_draw_fonts.moc"
