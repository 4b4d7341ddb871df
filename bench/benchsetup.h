#pragma once

// What every benchmark program does around its runs: the toolkit made the same way, and the
// cores the figures were taken on.

#include <memory>

class QGuiApplication;

namespace benchsetup {

enum class Toolkit { Gui, Widgets };

// The toolkit as the benchmarks run it: the offscreen platform unless QT_QPA_PLATFORM names
// another, and the editor's font substitutions, so texts are measured in the editor's fonts.
std::unique_ptr<QGuiApplication> startToolkit(int& argc, char** argv,
                                              Toolkit toolkit = Toolkit::Gui);

// "cores: N (list)", the cores this process may run on: a figure taken under taskset -c 13 reads
// differently from one taken on all cores.
void printCores();

} // namespace benchsetup
