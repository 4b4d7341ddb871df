/*
 * Checks a new editor core and its newTable command through what they leave visible: state fields,
 * the returned CommandResult and the pixels of the drawing area. Each test builds its own Editor,
 * which gives the core an image to draw on and counts the repaints, so no test sees another's
 * table. Line colour and thickness are set on the timetable before newTable runs, and the grid is
 * drawn with them.
 */
#include "draw/colorconv.h"
#include "draw/fontsetup.h"
#include "editor/editorcore.h"
#include "support.h"

#include <QImage>
#include <QtTest>

using namespace quelvara;

namespace {

// Differs from the default black, so a red pixel shows that the grid took the timetable's own line
// colour.
constexpr ColorRef Red = rgb(255, 0, 0);

// The core with a drawing area the size of the real one's inside.
struct Editor {
    QImage area{982, 534, QImage::Format_RGB32};
    int repaints = 0;
    // Declared after area and so destroyed before it: the image outlives the core that draws into
    // it.
    EditorCore core{QStringLiteral("/nowhere/")};

    Editor() {
        // The target keeps the address of area and the callback keeps this, so an Editor has to
        // stay where it was built.
        core.attachDrawingArea(DrawTarget{&area, [this] { ++repaints; }, {}});
    }
    ColorRef shown(int x, int y) const { return fromQRgb(area.pixel(x, y)); }
};

} // namespace

class EditorCoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

    void startsWithoutATable() {
        Editor editor;
        const EditorCore& core = editor.core;
        QVERIFY(!core.hasTable());
        QCOMPARE(core.capturedColor, Black); // a swatch click before any capture gives black
        QCOMPARE(core.leftMouseMode, EditCell);
        QCOMPARE(core.rightMouseMode, CaptureColor);
        QVERIFY(!core.editorOpen);
        QVERIFY(!core.favouritesOpen);
        QCOMPARE(core.copySource, QPoint(0, 0));
        QVERIFY(core.workName().empty());
        QCOMPARE(core.programFolder(), QStringLiteral("/nowhere/"));
        QCOMPARE(core.timetable().lineColor, Black);
        QCOMPARE(int(core.timetable().lineThickness), 1);
        QVERIFY(!core.tableRenderer().hasTableBitmap());
        QCOMPARE(editor.shown(500, 300), White);
    }

    // The left outline lies at pixel column 1 and the last one at columns times cell width: 3 x
    // 326 = 978 and 53 x 18 = 954.
    void newTableDrawsAndReports_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("lastRight"); // the grid's last outline column
        QTest::newRow("3 x 2") << 3 << 2 << "Ancho : 326 Alto : 265 filas : 2 columnas : 3" << 978;
        QTest::newRow("53 x 21") << 53 << 21 << "Ancho : 18 Alto : 25 filas : 21 columnas : 53"
                                 << 954;
    }

    void newTableDrawsAndReports() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(QString, caption);
        QFETCH(int, lastRight);
        Editor editor;
        editor.core.timetable().lineColor = Red;

        const CommandResult result = editor.core.newTable(columns, rows);
        QCOMPARE(result.caption, std::optional<QString>(caption));
        QVERIFY(result.enableTableCommands);
        QVERIFY(!result.message);
        QVERIFY(editor.core.hasTable());
        QVERIFY(editor.repaints > 0);
        QCOMPARE(editor.shown(1, 10), Red);
        QCOMPARE(editor.shown(2, 10), White);
        QCOMPARE(editor.shown(lastRight, 10), Red);
        QCOMPARE(editor.shown(lastRight + 1, 10), White);
        QCOMPARE(editor.shown(0, 10), White);
    }

    // Each "Nuevo" makes a fresh bitmap: nothing of a thick earlier grid stays, neither its
    // pixels nor its pen.
    void newTableStartsFromAFreshBitmap() {
        Editor editor;
        editor.core.timetable().lineThickness = 9;
        editor.core.newTable(2, 2);
        QCOMPARE(editor.shown(4, 100), Black);

        // A 9 pixel line covers column 4 and a 1 pixel line only column 1, so black at column 4
        // after this could only come from the first grid.
        editor.core.timetable().lineThickness = 1;
        editor.core.newTable(2, 2);
        QCOMPARE(editor.shown(1, 100), Black);
        QCOMPARE(editor.shown(2, 100), White);
        QCOMPARE(editor.shown(4, 100), White);
    }

    void modesAndCopySourceOutliveANewTable() {
        Editor editor;
        editor.core.leftMouseMode = PasteCell;
        editor.core.rightMouseMode = FavouriteColors;
        editor.core.copySource = QPoint(2, 1);
        editor.core.newTable(4, 4);
        // In a table of one cell the copy source (2, 1) lies outside the grid, and it is kept all
        // the same.
        editor.core.newTable(1, 1);
        QCOMPARE(editor.core.leftMouseMode, PasteCell);
        QCOMPARE(editor.core.rightMouseMode, FavouriteColors);
        QCOMPARE(editor.core.copySource, QPoint(2, 1));
    }
};

QTEST_MAIN(EditorCoreTest)
#include "tst_editor_editorcore.moc"
