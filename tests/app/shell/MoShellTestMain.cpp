// Test main of the shell's tests.
#include "tests/app/shell/MoShellTestSupport.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    MoOwnInstanceList instances;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
