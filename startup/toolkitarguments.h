#pragma once

namespace quelvara {

// What the toolkit is handed in place of the real command line: the program name only, so its
// own options (-reverse, -style ...) cannot change the program. Must outlive the application.
struct ToolkitArguments {
    explicit ToolkitArguments(char* programName) : argv{programName, nullptr} {}

    int argc = 1;
    char* argv[2];
};

} // namespace quelvara
