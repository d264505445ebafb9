#pragma once

#include <gtest/gtest.h>

namespace korvell::test {

// The exit code CTest reads as "skipped" (SKIP_RETURN_CODE): every test that ran passed, but
// some skipped. A failure still wins, so a skip never hides one.
inline constexpr int kSkippedExitCode = 77;

inline int TestExitCode(int result) {
    if (result == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
        return kSkippedExitCode;
    }
    return result;
}

} // namespace korvell::test
