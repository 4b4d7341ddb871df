#include "document/workfile.h"
#include "document/workfileio.h"
#include "draw/fontsetup.h"
#include "editor/cellcommands.h"
#include "editor/editorcore.h"
#include "editor/filecommands.h"
#include "editor/undohistory.h"
#include "files/filesystem.h"
#include "support.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelvara;

namespace {

UndoStep linesStep(int thickness) {
    return {TableLines{Black, std::int16_t(thickness)}};
}

// The thickness of the step undo hands out next; 0 when there is none.
int undoneThickness(UndoHistory& history) {
    int thickness = 0;
    history.undo([&](UndoStep& step) { thickness = std::get<TableLines>(step.other).thickness; });
    return thickness;
}

// The largest table with every text full.
Timetable fullTable() {
    Timetable table;
    table.createTimetable(MaxColumns, MaxRows, Black, 1);
    for (const Cell& cell : table.cells())
        table.cellAt(cell.column, cell.row).text = std::string(CellTextMax, 'x');
    return table;
}

} // namespace

class UndoHistoryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutions(); }

    // Past the step count the oldest go; the newest stay in order.
    void boundedByCount() {
        UndoHistory history;
        const int added = int(UndoHistory::MaxSteps) + 5;
        for (int step = 1; step <= added; ++step)
            history.add(linesStep(step));
        QCOMPARE(history.stepCount(), UndoHistory::MaxSteps);
        QCOMPARE(undoneThickness(history), added);
        int last = added;
        while (history.canUndo())
            last = undoneThickness(history);
        QCOMPARE(last, 6);
    }

    // Past the memory bound the oldest go, however few steps there are.
    void boundedByMemory() {
        UndoHistory history;
        const UndoStep big{UndoStep::TableState{fullTable(), true}};
        const std::size_t each = big.bytes();
        QVERIFY(each > MaxColumns * MaxRows * CellTextMax);
        for (int step = 0; step < 200; ++step)
            history.add(big);
        QVERIFY(history.bytes() <= UndoHistory::MaxBytes);
        QCOMPARE(history.stepCount(), UndoHistory::MaxBytes / each);
        QCOMPARE(history.bytes(), history.stepCount() * each);
    }

    // Undo and redo swap a step's content with the table's, so the count follows what the step
    // holds now: a small table undone over a full one holds the full one.
    void bytesFollowUndoAndRedo() {
        UndoHistory history;
        Timetable small;
        small.createTimetable(1, 1, Black, 1);
        history.add({UndoStep::TableState{small, true}});
        const std::size_t before = history.bytes();
        Timetable current = fullTable();
        std::size_t held = 0;
        const auto swap = [&](UndoStep& step) {
            std::swap(std::get<UndoStep::TableState>(step.other).table, current);
            held = step.bytes();
        };
        QVERIFY(history.undo(swap));
        QCOMPARE(history.bytes(), held);
        QVERIFY(history.bytes() > MaxColumns * MaxRows * CellTextMax);
        QVERIFY(history.redo(swap));
        QCOMPARE(history.bytes(), before);
    }

    // A new step after undoing drops what could have been redone, and the memory it held.
    void newStepDropsRedo() {
        UndoHistory history;
        for (int step = 1; step <= 3; ++step)
            history.add(linesStep(step));
        const std::size_t three = history.bytes();
        QCOMPARE(undoneThickness(history), 3);
        QCOMPARE(undoneThickness(history), 2);
        history.add(linesStep(9));
        QVERIFY(!history.canRedo());
        QCOMPARE(history.stepCount(), std::size_t(2));
        QCOMPARE(history.bytes(), three / 3 * 2);
        QCOMPARE(undoneThickness(history), 9);
        QCOMPARE(undoneThickness(history), 1);
        QCOMPARE(undoneThickness(history), 0);
    }

    // A cell step holds one cell, a "Leer" one whole table; the core reports each as such.
    void stepsHoldOnlyWhatChanged() {
        QTemporaryDir folder;
        const Timetable full = fullTable();
        QVERIFY(saveWorkFile(systemFileSystem(),
                             QFile::encodeName(folder.filePath("grande.log")).toStdString(), full)
                    .ok());
        QImage area(982, 534, QImage::Format_RGB32);
        EditorCore core(folder.path() + '/');
        core.attachDrawingArea(DrawTarget{&area, {}, {}});
        std::vector<TableChange> changes;
        core.setChangeListener([&](const TableChange& change) { changes.push_back(change); });
        FileCommands files(core);
        core.setWorkName("grande");
        files.readWorkFile();
        const std::size_t afterRead = core.history().bytes();
        QVERIFY(afterRead < 1024); // the table before it: none
        files.readWorkFile();
        QVERIFY(core.history().bytes() - afterRead > MaxColumns * MaxRows * CellTextMax);
        const std::size_t afterTables = core.history().bytes();
        core.copySource = {0, 0};
        pasteCell(core, {1, 0}); // the same content: no step
        QCOMPARE(core.history().bytes(), afterTables);
        core.timetable().cellAt(0, 0).text = "Lunes";
        pasteCell(core, {1, 0});
        QVERIFY(core.history().bytes() - afterTables < 2 * CellTextMax + sizeof(UndoStep));
        QCOMPARE(changes.size(), std::size_t(3));
        QCOMPARE(int(changes[0].kind), int(TableChange::Table));
        QCOMPARE(int(changes[1].kind), int(TableChange::Table));
        QCOMPARE(int(changes[2].kind), int(TableChange::Cells));
        QCOMPARE(changes[2].cells, std::vector<QPoint>{QPoint(1, 0)});
        QVERIFY(core.undo());
        QCOMPARE(changes.back().cells, std::vector<QPoint>{QPoint(1, 0)});
        QCOMPARE(core.timetable().cellAt(1, 0).text, full.cellAt(1, 0).text);
    }
};

QTEST_MAIN(UndoHistoryTest)
#include "tst_editor_undohistory.moc"
