/*
 * Runs the tests under a QApplication, unless fncRunChildIfStarted returns an exit code, which
 * ends the process before GoogleTest starts.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "support/ChildProcess.h"
#include "support/TestEnvironment.h"

int main(int argc, char** argv)
{
    PinTestEnvironment();
    QApplication app(argc, argv);
    if (const std::optional<int> intChild = fncRunChildIfStarted()) {
        return *intChild;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
