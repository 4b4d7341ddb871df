#pragma once

// A private Xvfb for start-up benchmarks: programs are launched on it, one at a time, and
// timed from launch until their first top-level window is mapped.

#include <string>
#include <sys/types.h>
#include <vector>
#include <xcb/xcb.h>

struct LaunchResult {
    bool shown = false;       // false when the program ended before showing a window
    double seconds = 0;       // launch to the first mapped window
    double peakKilobytes = 0; // VmHWM once the first paint had time to finish
};

class XvfbSession {
public:
    XvfbSession() = default;
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;
    ~XvfbSession() { stop(); }

    // `screen` as Xvfb takes it ("1280x1024x24"). Also makes the data folder the programs get
    // as XDG_DATA_HOME.
    bool start(const char* screen);
    void stop();

    // `environment` holds extra "NAME=value" entries for the program.
    LaunchResult launch(const char* program, const std::vector<std::string>& environment = {});

private:
    bool startServer(const char* screen);
    void stopServer();
    pid_t spawn(const char* program, const std::vector<std::string>& environment) const;
    bool waitForMappedWindow(pid_t child);

    pid_t server = -1;
    std::string name;
    std::string dataFolder;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
};

double medianOf(std::vector<double> values);
