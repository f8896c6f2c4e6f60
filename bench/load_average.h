#pragma once

#include <fstream>
#include <string>

namespace bench_program {

// The machine's load average over 1, 5 and 15 minutes ("3.12 2.80 2.51"): the figures of a
// benchmark stretch when other work holds the cores, and its ratios only partly cancel that.
inline std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace bench_program
