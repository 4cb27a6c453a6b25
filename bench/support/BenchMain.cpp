#include "WorkCheck.h"

#include "support/QtWorkerThreads.h"

#include <benchmark/benchmark.h>

#include <QApplication>

// Benchmarks run with a Qt application object so that code relying on an event loop,
// fonts or images works as it does in the program. A benchmark that measured nothing fails the
// program (WorkCheck.h).
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QuorixBench::TWorkCheck check;
    benchmark::RunSpecifiedBenchmarks(&check);
    benchmark::Shutdown();
    QuorixTest::EndQtWorkerThreads();
    return check.Empty().empty() ? 0 : 1;
}
