/*
 * Makes the Qt application object, reports the cores the process may use and produces filler text
 * for full cells. The platform has to be settled before the application object is built, and the
 * font substitutions go in straight after it, before a caller can measure or draw text. The text
 * depends on nothing but its index, so each run works on the same data.
 */
#include "benchsetup.h"

#include "document/cell.h"
#include "document/windows1252.h"
#include "draw/fontsetup.h"

#include <QApplication>
#include <QGuiApplication>
#include <cstdio>
#include <sched.h>
#include <string>

namespace benchsetup {

namespace {

const char16_t* const Words[] = {
    u"lunes", u"martes",   u"matemáticas", u"lengua",   u"recreo", u"de",      u"la",
    u"clase", u"y",        u"historia",    u"inglés",   u"patio",  u"comedor", u"música",
    u"el",    u"gimnasia", u"tutoría",     u"biología", u"sala",   u"física",
};

} // namespace

// Qt keeps the reference to argc, so the caller's argc and argv must outlive the returned object.
std::unique_ptr<QGuiApplication> startToolkit(int& argc, char** argv, Toolkit toolkit) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QGuiApplication> app;
    if (toolkit == Toolkit::Widgets) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    quelvara::installFontSubstitutions();
    return app;
}

void printCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        std::printf("cores: unknown\n");
        return;
    }
    // Runs of cores as ranges: "0-14", "13", "2,5-7".
    std::string list;
    for (int core = 0; core < CPU_SETSIZE; ++core) {
        // Only the first core of a run gets through. With cores 2, 5, 6 and 7 set, 5 extends to 7,
        // and 6 and 7 are then skipped.
        if (!CPU_ISSET(core, &set) || (core > 0 && CPU_ISSET(core - 1, &set))) {
            continue;
        }
        int last = core;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &set)) {
            ++last;
        }
        list += (list.empty() ? "" : ",") + std::to_string(core);
        if (last > core) {
            list += "-" + std::to_string(last);
        }
    }
    std::printf("cores: %d (%s)\n", CPU_COUNT(&set), list.c_str());
}

} // namespace benchsetup

namespace benchsetup {

std::string cellText(int index) {
    std::u16string text;
    // Index 7 starts at word 21 % 20 = 1, "martes".
    for (std::size_t w = std::size_t(index) * 3; text.size() < quelvara::CellTextMax; ++w) {
        if (!text.empty())
            text += u' ';
        text += Words[w % std::size(Words)];
    }
    // The loop may overshoot by part of a word; this cuts the text to the exact length.
    text.resize(quelvara::CellTextMax);
    return quelvara::encodeWindows1252(text);
}

} // namespace benchsetup
