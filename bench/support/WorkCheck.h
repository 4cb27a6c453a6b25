#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace QuorixBench {

// The display reporter of the benchmark programs: it reports as --benchmark_format asks, and
// notes every run that states no work or whose work reads 0 (Work.h), naming it on the error
// stream. The program then ends with a failure.
class TWorkCheck : public benchmark::BenchmarkReporter
{
public:
    TWorkCheck();
    ~TWorkCheck() override;

    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // One line per run that measured nothing.
    const std::vector<std::string>& Empty() const { return FEmpty; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> FDisplay;
    std::vector<std::string> FEmpty;
};

} // namespace QuorixBench
