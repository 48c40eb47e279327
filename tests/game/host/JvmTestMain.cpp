// The main of a test executable that embeds the Java VM: the VM starts once, before the
// first test, on the main thread, with the class path the executable was built for.

#include "tests/game/host/EmbeddedJvm.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    jvm_test::startJvm(HOST_CLASS_PATH);
    return RUN_ALL_TESTS();
}
