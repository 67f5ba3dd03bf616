// Test main of the shell's tests: the application object exists before any
// test makes a form (on Qt's offscreen platform).
#include "platform/ui/Forms.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize();
    return RUN_ALL_TESTS();
}
