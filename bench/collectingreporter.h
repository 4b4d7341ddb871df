/*
 * Prints Google Benchmark's usual console output while gathering timings by benchmark name, so
 * that a bench can ask for medians after its runs and print its own ratios.
 */
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Keeps every repetition's time per iteration, by benchmark, CPU time or real (manual) time.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(bool realTime = false)
        : ConsoleReporter(OO_Tabular), realTime(realTime) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Mean, median and deviation rows are aggregates, not measurements, and stay out. The
            // key lacks suffixes such as /repeats:5, so benchmarks registered under one name pool
            // their times.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(realTime ? run.GetAdjustedRealTime()
                                                                     : run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // A name with no usable run gives 0, so callers test a divisor before using it.
    double median(const std::string& name) const {
        auto found = times.find(name);
        if (found == times.end() || found->second.empty())
            return 0;
        std::vector<double> v = found->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

private:
    bool realTime;
    std::map<std::string, std::vector<double>> times;
};
