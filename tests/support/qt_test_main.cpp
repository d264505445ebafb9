#include "platform/fonts.h"
#include "test_exit_code.h"

#include <QApplication>
#include <gtest/gtest.h>

// GoogleTest entry point for tests that drive real Qt widgets.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The fonts the program maps its layout faces to, as the program itself does at start.
    korvell::InstallFontSubstitutions();
    QApplication::setFont(korvell::DefaultFont());
    ::testing::InitGoogleTest(&argc, argv);
    return korvell::test::TestExitCode(RUN_ALL_TESTS());
}
