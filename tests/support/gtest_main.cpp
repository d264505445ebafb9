#include "test_exit_code.h"

#include <gtest/gtest.h>

// GoogleTest entry point for tests without Qt widgets.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return korvell::test::TestExitCode(RUN_ALL_TESTS());
}
