/*
 * Checks the size list and the font list: what they are filled with, how they answer keys and how
 * their entries are painted. Filling, naming and font making are tested by calling the functions
 * directly and comparing their results. Painting is tested on pixels: an entry is drawn into a
 * grey image, or the widget is grabbed, and exact colours are counted. Tests that need a popup or
 * the keyboard show the widget first and wait until it is exposed. The font substitutions are
 * installed before the first test, as the Windows face names depend on them.
 */
#include "draw/fontsetup.h"
#include "ui/controls/fontlist.h"
#include "ui/controls/sizelist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

using namespace quelvara;

namespace {

// Four clearly different colours, so an exact match tells which palette role painted a pixel.
// Antialiased edges are blends, which is why tests ask for some text pixels and not for a number.
const QColor Highlight(255, 0, 0);
const QColor HighlightedText(0, 0, 255);
const QColor Window(255, 255, 255);
const QColor WindowText(0, 128, 0);

// A list whose system colours are easy to tell apart.
void paintablePalette(QWidget& list) {
    QPalette palette = list.palette();
    palette.setColor(QPalette::Highlight, Highlight);
    palette.setColor(QPalette::HighlightedText, HighlightedText);
    palette.setColor(QPalette::Base, Window);
    palette.setColor(QPalette::Text, WindowText);
    list.setPalette(palette);
}

// A default QRect is null and stands for the whole image. QRect's bottom() and right() are the
// last row and column inside it, hence the <= in the loops; an area that is given must lie within
// the image.
int countColor(const QImage& image, const QColor& color, QRect area = {}) {
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color;
    return count;
}

// The columns in which text was painted over `background` (outside the entry: grey).
std::pair<int, int> inkColumns(const QImage& image, const QColor& background) {
    // Starting values that leave first greater than last when no ink is found; otherwise both
    // columns belong to the text, so its width is last - first + 1.
    int first = image.width();
    int last = -1;
    // Leaves out a margin of 2 pixels, where a focus rectangle would be taken for text.
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixelColor(x, y) != background && image.pixelColor(x, y) != Qt::gray) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Grey marks what drawFontItem left unpainted, so the item's rectangle can be smaller than the
// image and still be told apart from it.
QImage drawnItem(const QComboBox& list, const FontItemRequest& item, QSize size = {300, 24}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    drawFontItem(list, painter, item);
    return image;
}

} // namespace

class FontListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

    // Sizes run from 6 up to the maximum, padded to two digits, so 70 gives 70 - 6 + 1 = 65
    // entries. A maximum below 6, negative ones included, gives an empty list.
    void sizeList_data() {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("entries");

        QStringList editor;
        for (int n = 6; n <= 70; ++n)
            editor << QString::number(n).rightJustified(2, QLatin1Char('0'));
        QTest::newRow("70: the editor's 65 sizes") << 70 << editor;
        QTest::newRow("11") << 11 << QStringList{"06", "07", "08", "09", "10", "11"};
        QTest::newRow("6") << 6 << QStringList{"06"};
        QTest::newRow("5: empty") << 5 << QStringList();
        QTest::newRow("-1: empty") << -1 << QStringList();
    }
    void sizeList() {
        QFETCH(int, maximum);
        QFETCH(QStringList, entries);
        SizeList list;
        fillSizeList(list, maximum);
        QStringList shown;
        for (int i = 0; i < list.count(); ++i)
            shown << list.itemText(i);
        QCOMPARE(shown, entries);
        // Holds for the empty lists too, so it does not depend on there being entries.
        QVERIFY(list.hasExtendedKeys());
        if (maximum == 70)
            QCOMPARE(list.count(), 65);
    }

    // Down opens the list instead of moving on to the next size, so the current row must still be
    // 4.
    void downArrowOpensTheSizeList() {
        SizeList list;
        fillSizeList(list, 70);
        list.setCurrentIndex(4);
        list.show();
        list.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::keyClick(&list, Qt::Key_Down);
        // The popup may take a few turns of the event loop to appear, so this retries instead of
        // checking once.
        QTRY_VERIFY(list.view()->isVisible());
        QCOMPARE(list.currentIndex(), 4);
        list.hidePopup();
    }

    void typedSizeIsAChoice() {
        SizeList list;
        fillSizeList(list, 70);
        list.setCurrentIndex(4);
        // Connected before the typing, so the one activation is caught.
        QSignalSpy chosen(&list, &QComboBox::activated);
        list.show();
        list.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Row 4 holds "10"; selecting it makes the typed digits replace it instead of joining it.
        list.lineEdit()->selectAll();
        QTest::keyClicks(&list, QStringLiteral("20"));
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.count(), 65); // nothing inserted
        // Rows start at size 6, so 20 is row 20 - 6 = 14.
        QCOMPARE(list.currentIndex(), 14);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toInt(), 14);
    }

    // A bracketed tag at the end of a name is dropped and names that become equal are merged,
    // keeping the order of first appearance. Brackets elsewhere stay, and so does a name that is
    // nothing but a bracketed word, since removing it would leave no name.
    void plainFamilies_data() {
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QStringList>("plain");
        QTest::newRow("foundries")
            << QStringList{"Nimbus Sans [UKWN]", "C059 [UKWN]", "Nimbus Sans [URW ]", "C059 [urw]",
                           "Nimbus Sans [urw]"}
            << QStringList{"Nimbus Sans", "C059"};
        QTest::newRow("plain and tagged")
            << QStringList{"Arial", "DejaVu Sans [PfEd]", "DejaVu Sans"}
            << QStringList{"Arial", "DejaVu Sans"};
        QTest::newRow("brackets inside a name")
            << QStringList{"Odd [x] Face", "[Tag]"} << QStringList{"Odd [x] Face", "[Tag]"};
    }
    void plainFamilies() {
        QFETCH(QStringList, reported);
        QFETCH(QStringList, plain);
        // Needs the namespace: inside the class the plain name finds this test slot and not the
        // function under test.
        QCOMPARE(quelvara::plainFamilies(reported), plain);
    }

    void fontListOffersEveryFamilyAndTheWindowsFaces() {
        QComboBox list;
        // Shows that filling replaces earlier entries and does not add to them.
        list.addItem(QStringLiteral("left over"));
        fillFontList(list);
        QStringList entries;
        for (int i = 0; i < list.count(); ++i)
            entries << list.itemText(i);
        QVERIFY(!entries.contains(QStringLiteral("left over")));
        for (const QString& family : QFontDatabase::families()) {
            // The part before the first " [", so "C059 [urw]" gives "C059". Several foundries of
            // one family must end up as a single entry.
            const QString plain = family.section(QStringLiteral(" ["), 0, 0);
            QVERIFY2(entries.count(plain) == 1, qPrintable(family));
        }
        for (const QString& entry : entries)
            QVERIFY2(!entry.endsWith(QLatin1Char(']')), qPrintable(entry));
        const QStringList windows = substitutedWindowsFaces();
        QVERIFY(windows.contains(QStringLiteral("Times New Roman")));
        // Exactly once, even if a face of that name is also installed.
        for (const QString& face : windows)
            QCOMPARE(entries.count(face), 1);
        for (int i = 1; i < entries.size(); ++i)
            QVERIFY(entries[i - 1].compare(entries[i], Qt::CaseInsensitive) <= 0);
    }

    // Names that differ only in case are all kept, in the order they came in: "Alpha" before
    // "alpha", but "beta" before "Beta".
    void fontListSortsIgnoringCase() {
        QComboBox list;
        fillFontList(list, {"beta", "Alpha", "gamma", "Beta", "alpha"});
        QStringList entries;
        for (int i = 0; i < list.count(); ++i)
            entries << list.itemText(i);
        QCOMPARE(entries, QStringList({"Alpha", "alpha", "beta", "Beta", "gamma"}));
    }

    void faceFontAtTwelvePoints() {
        const std::optional<QFont> font =
            makeFaceFont(QStringLiteral("Times New Roman"), 12, 0, false, false);
        QVERIFY(font);
        QCOMPARE(font->pixelSize(), 16); // -(12 x 96 / 72)
        QCOMPARE(font->weight(), QFont::Normal);
        // The font asks for Times New Roman; QFontInfo tells which face the substitution really
        // gives.
        QCOMPARE(QFontInfo(*font).family(), QStringLiteral("Liberation Serif"));
        const std::optional<QFont> styled =
            makeFaceFont(QStringLiteral("Arial"), 10, 700, true, true);
        QCOMPARE(styled->pixelSize(), 13); // truncated, not rounded
        QCOMPARE(styled->weight(), QFont::Bold);
        QVERIFY(styled->italic() && styled->underline() && !styled->strikeOut());
        // An empty face name gives no font at all, so callers have to test the result before using
        // it.
        QVERIFY(!makeFaceFont(QString(), 12, 0, false, false));
    }

    void entryColours_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");

        QTest::newRow("selected entry") << true << false << Highlight << HighlightedText;
        QTest::newRow("other entry") << false << false << Window << WindowText;
        // The closed field keeps window colours even when selected; selection shows there only as
        // the focus rectangle.
        QTest::newRow("selected field") << true << true << Window << WindowText;
        QTest::newRow("field") << false << true << Window << WindowText;
    }
    void entryColours() {
        QFETCH(bool, selected);
        QFETCH(bool, field);
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QComboBox list;
        paintablePalette(list);
        list.addItem(QStringLiteral("Liberation Sans"));
        const QImage image = drawnItem(list, {0, QRect(0, 0, 300, 24), selected, field});
        // The middle of the entry lies to the right of this short name, so the pixel is plain
        // background.
        QCOMPARE(image.pixelColor(150, 12), background);
        // Inset by 2 pixels, so the focus rectangle, drawn in the same colour, cannot pass for
        // text.
        QVERIFY(countColor(image, text, QRect(2, 2, 296, 20)) > 0);
        // The focus rectangle goes around selected ones only.
        const int onBorder = countColor(image, text, QRect(0, 0, 300, 1));
        QCOMPARE(onBorder > 0, selected);
    }

    // Index -1 stands for no entry: even with selected set, all 300 x 24 pixels stay grey.
    void noEntryPaintsNothing() {
        QComboBox list;
        list.addItem(QStringLiteral("Liberation Sans"));
        const QImage image = drawnItem(list, {-1, QRect(0, 0, 300, 24), true, false});
        QCOMPARE(countColor(image, Qt::gray), 300 * 24);
    }

    void eachEntryInItsOwnFace_data() {
        QTest::addColumn<QString>("face");
        QTest::newRow("mono") << QStringLiteral("Liberation Mono");
        QTest::newRow("serif") << QStringLiteral("Liberation Serif");
        QTest::newRow("Windows name") << QStringLiteral("Courier New");
    }
    void eachEntryInItsOwnFace() {
        QFETCH(QString, face);
        QComboBox list;
        paintablePalette(list);
        list.addItem(face);
        // The entry starts at x = 10, leaving grey strips on both sides that inkColumns must not
        // count as text.
        const QImage image = drawnItem(list, {0, QRect(10, 0, 280, 24), false, false});
        const auto [first, last] = inkColumns(image, Window);
        const QFont own = *makeFaceFont(face, 12, 0, false, false);
        const QRect ink = QFontMetrics(own).tightBoundingRect(face);
        // The ink must be as wide as the name measured in its own face, give or take one pixel for
        // soft edges; drawn in another face it would normally come out different.
        QVERIFY2(std::abs((last - first + 1) - ink.width()) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(last - first + 1).arg(ink.width())));
    }

    void closedFieldUsesWindowColoursInItsOwnFace() {
        FontList list;
        paintablePalette(list);
        list.setGeometry(0, 0, 304, 24);
        list.addItem(QStringLiteral("Liberation Mono"));
        list.show();
        // Focused on purpose: that is when a combo box would usually show the highlight colour,
        // and not one such pixel may appear.
        list.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QImage shown = list.grab().toImage();
        QCOMPARE(countColor(shown, Highlight), 0);
        QVERIFY(countColor(shown, WindowText) > 0);
    }

    void openListEntriesHaveTheEntryHeight() {
        FontList list;
        // 4 more than the default, so a list that ignored the setting would fail below.
        list.setEntryHeight(list.defaultEntryHeight() + 4);
        fillFontList(list);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.showPopup();
        QTRY_VERIFY(list.view()->isVisible());
        const QModelIndex first = list.model()->index(0, 0);
        QCOMPARE(list.view()->visualRect(first).height(), list.defaultEntryHeight() + 4);
        list.hidePopup();
    }

    void fontListOpensBelowItsField() {
        FontList list;
        fillFontList(list);
        // Some styles lay the popup over the field to line up the current entry; a row halfway
        // down the list would make such a shift plain.
        list.setCurrentIndex(list.count() / 2);
        list.move(100, 100);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.showPopup();
        QTRY_VERIFY(list.view()->isVisible());
        const QWidget* popup = list.view()->window();
        // Qt lets the popup's edge share the field's last pixel row.
        QCOMPARE(popup->geometry().top(), list.mapToGlobal(list.rect().bottomLeft()).y());
        list.hidePopup();
    }
};

QTEST_MAIN(FontListTest)
#include "tst_ui_fontlist.moc"
