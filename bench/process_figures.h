#pragma once

// What a running process costs, read from /proc, and the median the benchmarks report over
// samples they gather themselves.

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace korvell::bench {

// A line of /proc/<pid>/status ("VmRSS:   3120 kB"), in KiB.
inline std::optional<double> StatusKiB(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(field.size()));
        }
    }
    return std::nullopt;
}

inline std::optional<double> ResidentMiB(pid_t pid) {
    const std::optional<double> kib = StatusKiB(pid, "VmRSS:");
    return kib ? std::optional<double>(*kib / 1024.0) : std::nullopt;
}

// User and system time used so far, in clock ticks (fields 14 and 15 of /proc/<pid>/stat).
inline std::optional<long long> CpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return std::nullopt;
    }
    // The name in parentheses may hold spaces: the fields after it are counted from its end.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long long ticks = 0;
    int read = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14) {
            ticks += std::stoll(field);
            ++read;
        }
    }
    return read == 2 ? std::optional<long long>(ticks) : std::nullopt;
}

inline double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace korvell::bench
