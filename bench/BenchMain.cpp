/*
 * Sets log echo to errors before Google Benchmark parses arguments and runs benchmarks.
 */
#include <benchmark/benchmark.h>

#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    brisal::Log::SetMinimumEchoLevel(brisal::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
