/*
 * Starts a throwaway X server with its own data folder, launches one program at a time on it, and
 * measures the time to its first mapped window and its peak memory. start() has to succeed before
 * launch(), because it sets the display name, connection and root window that spawning and waiting
 * use. Window events reach the session's own connection, so the launched program needs no
 * cooperation.
 */
#include "xvfbsession.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Has to run while the child is alive, since an ended process no longer lists this value. A line
// "VmHWM:  51200 kB" gives 51200: atof skips the blanks after the six-character label and stops at
// the unit.
double peakKilobytes(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    }
    return 0;
}

} // namespace

bool XvfbSession::start(const char* screen) {
    // Another Xvfb taking the same display number at the same moment makes the first try fail.
    bool started = false;
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        started = startServer(screen);
        // A failed try can leave a child or an errored connection; both are released before the
        // next try overwrites the fields.
        if (!started)
            stopServer();
    }
    // mkdtemp fills in the X's in place, so the template has to be a writable array.
    char folder[] = "/tmp/quelvara-startup-XXXXXX";
    if (!started || !::mkdtemp(folder))
        return false;
    dataFolder = folder;
    return true;
}

void XvfbSession::stop() {
    stopServer();
    std::error_code ignored;
    if (!dataFolder.empty())
        std::filesystem::remove_all(dataFolder, ignored);
    dataFolder.clear();
}

// Xvfb tells the display number it picked through -displayfd.
bool XvfbSession::startServer(const char* screen) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return false;
    server = ::fork();
    if (server == 0) {
        ::close(pipeEnds[0]);
        const std::string fd = std::to_string(pipeEnds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                 "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[32] = {};
    // Blocks until the server writes its number; "99\n" becomes ":99". As the parent has closed
    // its write end, a child that exits without writing gives 0 here, not a hang.
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
    ::close(pipeEnds[0]);
    if (n <= 0)
        return false;
    name = ":" + std::to_string(std::atoi(buffer));
    connection = xcb_connect(name.c_str(), nullptr);
    if (xcb_connection_has_error(connection))
        return false;
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Reports the mapping of the root's direct children, which are the top-level windows.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // xcb buffers requests; unflushed, the event selection could reach the server after the
    // program has mapped its window.
    xcb_flush(connection);
    return true;
}

void XvfbSession::stopServer() {
    if (connection)
        xcb_disconnect(connection);
    connection = nullptr;
    // A failed fork leaves -1 here, and kill(-1) would signal every process the user may signal.
    if (server > 0) {
        ::kill(server, SIGTERM);
        ::waitpid(server, nullptr, 0);
    }
    server = -1;
}

pid_t XvfbSession::spawn(const char* program, const std::vector<std::string>& environment) const {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("DISPLAY", name.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("QT_SCALE_FACTOR");
        ::setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
        // Applied last, so these entries override the settings above. putenv keeps the pointer,
        // which stays valid until exec replaces the process.
        for (const std::string& entry : environment)
            ::putenv(const_cast<char*>(entry.c_str()));
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// Blocks until a top-level window is mapped; false when the program died first.
bool XvfbSession::waitForMappedWindow(pid_t child) {
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            // The 0x80 bit only marks events sent by another client, so it is masked off before
            // comparing.
            const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY &&
                                reinterpret_cast<xcb_map_notify_event_t*>(event)->event == root;
            std::free(event);
            if (mapped)
                return true;
        }
        // This also reaps the child, so launch() returns without killing or waiting for it again.
        if (::waitpid(child, nullptr, WNOHANG) == child)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

LaunchResult XvfbSession::launch(const char* program, const std::vector<std::string>& environment) {
    LaunchResult result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = spawn(program, environment);
    if (!waitForMappedWindow(child))
        return result;
    const auto shown = std::chrono::steady_clock::now();
    result.shown = true;
    result.seconds = std::chrono::duration<double>(shown - start).count();
    // Let the first paint finish before reading the peak.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    result.peakKilobytes = peakKilobytes(child);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return result;
}

// Sorts its own copy. {5, 1, 3} gives 3; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double medianOf(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
