/*
 * Checks what a screen reader learns from the help window: the name and text of the page in view,
 * the updates sent when that page changes, and the keyboard focus. initTestCase puts recordUpdate
 * in the hook through which PageAccessible tells its events, and readsThePageInView looks at what
 * it collected in told and inserted. That test sets watched and clears told after the window is
 * shown and before the pages move, so that events from the start are left out. The other tests
 * check the page texts and pageInView directly, or press keys in a window of their own.
 */
#include "helpview/helpids.h"
#include "helpview/helpwindow.h"
#include "helpview/pageaccessible.h"
#include "helpview/pagearea.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QStandardPaths>
#include <QWindow>
#include <QtTest>

using namespace quelvara;

namespace {

// What readers are told about the page area.
QList<QAccessible::Event> told;
// Compared by address alone; events for other objects are passed over, so the test gets just those
// of its own area.
QObject* watched = nullptr;
QString inserted; // by the last text update

void recordUpdate(QAccessibleEvent* event) {
    if (event->object() != watched)
        return;
    told << event->type();
    if (event->type() == QAccessible::TextUpdated)
        inserted = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
}

QString readText(QAccessibleInterface* page) {
    // An interface without text gives an empty string, which then fails the search for the
    // expected parts instead of crashing.
    QAccessibleTextInterface* text = page->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

} // namespace

class HelpReaderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        PageAccessible::tell = recordUpdate;
    }

    void readsThePageInView_data() {
        QTest::addColumn<int>("nexts");  // "Siguiente" chosen so often
        QTest::addColumn<int>("dragUp"); // then the pages dragged up so far
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("inOrder"); // in the text, in this order
        QTest::newRow("first page")
            << 0 << 0 << "Bienvenido a Quelvara"
            << QStringList{"Bienvenido a Quelvara", "Imagen: La ventana «Horario» del editor",
                           "• En el menú Paginas, Anterior y Siguiente"};
        QTest::newRow("menu: page 4")
            << 3 << 0 << "Propiedades de una celda: letra y estilos"
            << QStringList{"Propiedades de una celda: letra y estilos\nCon Raton › Izquierda",
                           "Imagen: El cuadro «Propiedades Texto».",
                           "Tipo de letra",
                           "• Tipo de Fuente: la lista de las fuentes instaladas",
                           "La vista previa",
                           "Nada llega a la celda hasta que pulse Aceptar"};
        // At 700 down, the 550 row view shows 200 rows of page 1 and 330 of page 2, so page 2 is
        // read; the 400 of the last row leaves 500 against 30.
        QTest::newRow("dragged: page 2")
            << 0 << 700 << "Crear una tabla nueva"
            << QStringList{"Crear una tabla nueva", "Operaciones › Nuevo"};
        QTest::newRow("menu and drag: page 7 to 8")
            << 6 << 700 << "Mis colores favoritos" << QStringList{"Mis colores favoritos"};
        QTest::newRow("dragged, most still page 1")
            << 0 << 400 << "Bienvenido a Quelvara" << QStringList{"Bienvenido a Quelvara"};
    }
    void readsThePageInView() {
        QFETCH(int, nexts);
        QFETCH(int, dragUp);
        QFETCH(QString, title);
        QFETCH(QStringList, inOrder);
        HelpWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageArea& area = window.pageArea();
        watched = &area;
        told.clear();
        for (int i = 0; i < nexts; ++i)
            window.onCommand(NextPageCommand);
        if (dragUp > 0) {
            QWindow* handle = window.windowHandle();
            // The drag starts near the foot of the area, and moving 700 up from row 540 ends 160
            // rows above its top, with the button still held.
            const QPoint from = area.mapTo(&window, QPoint(100, 540));
            QTest::mousePress(handle, Qt::LeftButton, {}, from);
            QTest::mouseMove(handle, from - QPoint(0, dragUp));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, dragUp));
        }
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(&area);
        QVERIFY(page);
        QCOMPARE(page->role(), QAccessible::Document);
        QCOMPARE(page->text(QAccessible::Name), title);
        const QString text = readText(page);
        // Each search starts behind the part found before, so the parts must come in order; a
        // missing part gives -1 and fails the check too.
        qsizetype at = 0;
        for (const QString& part : inOrder) {
            const qsizetype found = text.indexOf(part, at);
            QVERIFY2(found >= at, qPrintable(part));
            at = found + part.size();
        }
        for (const char* markup : {"*", "@imagen", "# ", "\n\n"})
            QVERIFY2(!text.contains(QLatin1String(markup)), markup);
        // Page 1 is in view from the start, so its rows, the drag of 400 included, must bring
        // neither event. For the others the last update must carry the whole new text.
        const bool moved = title != QStringLiteral("Bienvenido a Quelvara");
        QCOMPARE(told.contains(QAccessible::NameChanged), moved);
        QCOMPARE(told.contains(QAccessible::TextUpdated), moved);
        if (moved)
            QCOMPARE(inserted, text);
        watched = nullptr;
    }

    // The keyboard is on the pages from the start and stays there, so what a reader's focus
    // event names is the page in view.
    void pageAreaHoldsTheFocus() {
        HelpWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        PageArea& area = window.pageArea();
        // Gives an empty string when there is no focused widget or its interface does not report
        // the focus, so the comparison fails instead of a null pointer being followed.
        const auto focusedName = [] {
            QAccessibleInterface* focused =
                QAccessible::queryAccessibleInterface(QApplication::focusWidget());
            return focused && focused->state().focused ? focused->text(QAccessible::Name)
                                                       : QString();
        };
        QCOMPARE(QApplication::focusWidget(), &area);
        QCOMPARE(focusedName(), QStringLiteral("Bienvenido a Quelvara"));
        QWindow* handle = window.windowHandle();
        QTest::keyClick(handle, Qt::Key_Tab);
        QTest::keyClick(handle, Qt::Key_Backtab);
        QTest::keyClick(handle, Qt::Key_F10);
        // F10 may have put a popup in front, so this key goes to whichever window has the focus;
        // the next one goes to the help window itself.
        QTest::keyClick(QApplication::focusWindow(), Qt::Key_Escape);
        QTest::keyClick(handle, Qt::Key_Escape);
        QTest::mouseClick(handle, Qt::LeftButton, {}, area.mapTo(&window, QPoint(100, 100)));
        QTest::keyClick(handle, Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), &area);
        QCOMPARE(focusedName(), helpPageText(LastPage).title);
    }

    void everyPageHasItsText() {
        QSet<QString> titles;
        for (int page = FirstPage; page <= LastPage; ++page) {
            const PageText text = helpPageText(page);
            QVERIFY(!text.title.isEmpty());
            QVERIFY(text.text.startsWith(text.title + QLatin1Char('\n')));
            titles << text.title;
        }
        // A set drops duplicates, so the count reaches LastPage only if all titles differ.
        QCOMPARE(titles.size(), LastPage);
        QVERIFY(helpPageText(LastPage + 1).text.isEmpty());
    }

    // Every key the viewer answers, and the wheel, is named on page 1.
    void firstPageNamesTheKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("down") << int(Qt::Key_Down) << "flechas";
        QTest::newRow("page down") << int(Qt::Key_PageDown) << "Av Pág";
        QTest::newRow("page up") << int(Qt::Key_PageUp) << "Re Pág";
        QTest::newRow("end") << int(Qt::Key_End) << "Fin";
        QTest::newRow("home") << int(Qt::Key_Home) << "Inicio";
        // Key 0 marks the wheel, which has no key to press.
        QTest::newRow("wheel") << 0 << "rueda";
        QTest::newRow("menu") << int(Qt::Key_F10) << "F10";
    }
    void firstPageNamesTheKeys() {
        QFETCH(int, key);
        QFETCH(QString, name);
        QVERIFY(helpPageText(FirstPage).text.contains(name));
        if (key == Qt::Key_F10 || key == 0)
            return; // the menu and the wheel are tested with the window
        HelpWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // At the top of page 1 these two keys would have nothing to move, so for them the strip
        // starts at the last page.
        if (key == Qt::Key_PageUp || key == Qt::Key_Home)
            window.onCommand(LastPageCommand);
        const qint64 before = window.stripTop();
        QTest::keyClick(window.windowHandle(), Qt::Key(key));
        QVERIFY(window.stripTop() != before);
    }

    void pageInViewIsTheOneCoveringMost_data() {
        QTest::addColumn<qint64>("top");
        QTest::addColumn<int>("page");
        QTest::newRow("start") << qint64(0) << 1;
        // At -634 the view shows 266 rows of page 1 and 264 of page 2; at -636 the counts are
        // swapped. At -635 both have 265, a tie the table leaves out.
        QTest::newRow("page 1 still the larger") << qint64(-634) << 1;
        QTest::newRow("page 2 the larger") << qint64(-636) << 2;
        QTest::newRow("page 10 at the bottom") << -qint64(9 * PageSpacing + 350) << 10;
        // With no page in view, the nearer end of the strip counts.
        QTest::newRow("dragged below the strip") << qint64(2000) << 1;
        QTest::newRow("dragged above the strip") << -qint64(20000) << 10;
    }
    void pageInViewIsTheOneCoveringMost() {
        QFETCH(qint64, top);
        QFETCH(int, page);
        QCOMPARE(pageInView(top), page);
    }
};

QTEST_MAIN(HelpReaderTest)
#include "tst_helpview_reader.moc"
