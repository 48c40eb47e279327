#pragma once

// Scene tests of the navigation screens: the headless harness plus the recording test host
// in the process's Java VM, so the host's answers (online, consent, ad loaded) can be set and
// its calls read back, under -Xcheck:jni.

#include "game/app/GameApplication.h"
#include "tests/game/host/EmbeddedJvm.h"
#include "tests/game/support/GameTest.h"

#include <algorithm>
#include <string>
#include <vector>

class ScreenTest : public game_testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        registerGameScreens();
        jvm_test::host::reset();
        jvm_test::host::takeCalls();
        jvm_test::takeVmOutput();
    }
    void TearDown() override {
        const std::string vm = jvm_test::takeVmOutput();
        EXPECT_EQ(vm.find("WARNING"), std::string::npos) << vm;
        GameTest::TearDown();
    }

    // Host calls since the last look, and how many of them were `name`.
    std::vector<std::string> hostCalls() {
        std::vector<std::string> taken = jvm_test::host::takeCalls();
        calls.insert(calls.end(), taken.begin(), taken.end());
        return calls;
    }
    long hostCallCount(const std::string& name) {
        hostCalls();
        return std::count(calls.begin(), calls.end(), name);
    }

    std::vector<std::string> calls;
};
