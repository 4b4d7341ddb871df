// Opening the cell editor, showing its font list's popup and closing it, against a floor: a
// shown parentless dialog holding one combo box with the same family names, popup shown and
// hidden. Once with the installed families, once with about 2,000 names to show the cost per
// entry.
#include "benchsetup.h"
#include "collectingreporter.h"
#include "editor/celleditstate.h"
#include "ui/cellproperties/cellpropertiesdialog.h"
#include "ui/colorchooser/colorchooser.h"
#include "ui/controls/fontlist.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

using namespace quelvara;

namespace {

constexpr int Repetitions = 9;
constexpr int ManyNames = 2000;

// The installed families, then made-up names built from them until there are 2,000.
QStringList manyFamilies() {
    const QStringList installed = fontFamilies();
    QStringList names = installed;
    for (int copy = 1; names.size() < ManyNames; ++copy) {
        for (const QString& family : installed) {
            if (names.size() >= ManyNames)
                break;
            names << QStringLiteral("%1 Copia %2").arg(family).arg(copy);
        }
    }
    return names;
}

const QStringList& families(bool many) {
    static const QStringList installed = fontFamilies();
    static const QStringList all = manyFamilies();
    return many ? all : installed;
}

// Lets the windows and the popup paint.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void showAndClose(QDialog& dialog, QComboBox& list) {
    dialog.show();
    settle();
    list.showPopup();
    settle();
    list.view()->viewport()->repaint();
    list.hidePopup();
    dialog.close();
    settle();
}

void BM_CellEditor(benchmark::State& state, bool many) {
    const QStringList& names = families(many);
    CellEditState editState;
    const ColorRef captured = Black;
    ColorChooser chooser;
    for (auto _ : state) {
        CellPropertiesDialog dialog(editState, captured, chooser, names);
        showAndClose(dialog, *dialog.findChild<QComboBox*>(QString::number(CellFontList)));
    }
    state.counters["entries"] = names.size();
}

void BM_ComboFloor(benchmark::State& state, bool many) {
    const QStringList& names = families(many);
    for (auto _ : state) {
        QDialog dialog;
        auto* list = new QComboBox(&dialog);
        list->setGeometry(8, 24, 304, 24);
        list->addItems(names);
        showAndClose(dialog, *list);
    }
    state.counters["entries"] = names.size();
}

// The offscreen platform says on every popup what it cannot do; that is noise here.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

double ratio(double ours, double floor) {
    return floor > 0 ? ours / floor : 0.0;
}

} // namespace

int main(int argc, char** argv) {
    // The colour chooser's settings stay away from the user's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    qInstallMessageHandler(quietPlatform);
    const auto app = benchsetup::startToolkit(argc, argv, benchsetup::Toolkit::Widgets);

    for (bool many : {false, true}) {
        const std::string run = many ? "_many" : "_installed";
        for (auto* bench :
             {benchmark::RegisterBenchmark(("celleditor" + run).c_str(), BM_CellEditor, many),
              benchmark::RegisterBenchmark(("floor" + run).c_str(), BM_ComboFloor, many)})
            bench->Unit(benchmark::kMillisecond)->Repetitions(Repetitions);
    }
    benchmark::Initialize(&argc, argv);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    benchsetup::printCores();
    const double installed = reporter.median("celleditor_installed");
    const double installedFloor = reporter.median("floor_installed");
    const double many = reporter.median("celleditor_many");
    const double manyFloor = reporter.median("floor_many");
    std::printf("installed families (%lld): celleditor %.3f ms, floor %.3f ms, ratio %.3f\n",
                static_cast<long long>(families(false).size()), installed, installedFloor,
                ratio(installed, installedFloor));
    std::printf("%lld names: celleditor %.3f ms, floor %.3f ms (CPU time medians)\n",
                static_cast<long long>(families(true).size()), many, manyFloor);
    std::printf("celleditor ratio: %.3f\n", ratio(many, manyFloor));
    return 0;
}
