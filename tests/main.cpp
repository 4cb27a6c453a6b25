#include "support/TestHome.h"

#include <QGuiApplication>

// The tests of the library need no widgets.
int main(int argc, char** argv)
{
    return QuorixTest::RunTestsInTemporaryHome<QGuiApplication>(argc, argv);
}
