#pragma once

// What every benchmark program does around its runs: the toolkit made the same way, and the
// cores the figures were taken on.

#include <memory>
#include <string>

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

// 273 characters of ordinary words in Windows-1252, different for every index: the text of a full
// cell in the benchmarks of whole workbooks and PDFs.
std::string cellText(int index);

} // namespace benchsetup
