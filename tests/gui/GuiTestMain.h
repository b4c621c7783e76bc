#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "common/gui/DialogLook.h"

// The main() of a GUI test: the offscreen platform unless another is set
// (test discovery runs the binary before CTest's environment applies), and the
// application font of the programs (their AppFrame sets it).
#define PAPYRA_GUI_TEST_MAIN()                                                            \
    int main(int argc, char** argv) {                                                     \
        if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1); \
        QApplication app(argc, argv);                                                     \
        papyra::UseDialogFontEverywhere();                                                \
        ::testing::InitGoogleTest(&argc, argv);                                           \
        return RUN_ALL_TESTS();                                                           \
    }
