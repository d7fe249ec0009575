// orvel_bench_make_log YEARS FILE: writes the benchmarks' log of YEARS years of
// daily cards (bench/BenchLogs.h) to FILE, for timing whole commands on it.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "BenchLogs.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvel_bench_make_log YEARS FILE\n");
        return 2;
    }
    const int years = std::atoi(argv[1]);
    if (years < 1 || years > 500) {
        std::fprintf(stderr, "orvel_bench_make_log: YEARS is 1 to 500\n");
        return 2;
    }
    try {
        orvelbench::WriteLog(argv[2], years);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvel_bench_make_log: %s\n", e.what());
        return 1;
    }
    return 0;
}
