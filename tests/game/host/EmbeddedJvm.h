#pragma once

// The test process's one Java VM (a VM can be created only once per process), run with
// -Xcheck:jni so that any JNI misuse by the game shows as a VM warning, and the recording
// test host that the game's host calls reach (com.devuduvid.game.HostRecord).

#include <gtest/gtest.h>
#include <jni.h>
#include <string>
#include <vector>

namespace jvm_test {

// Creates the VM on the calling thread with the class path given, captures everything it
// prints, and hands it to engine::jni. Aborts the test run when the VM cannot start.
void startJvm(const std::string& classPath);
JNIEnv* env();

// One checked JNI call: the VM checks at each call whether the one before left an exception
// pending or unchecked, so this brings out what the game's last call left behind.
void probeVm();

// Counts, from zero, the local references that native code on the calling thread makes and
// releases through the thread's environment: those made by FindClass, NewStringUTF,
// NewLocalRef, ExceptionOccurred, CallStaticObjectMethod and GetObjectArrayElement (the
// functions the game's bridge uses).
void countLocalReferences(JNIEnv* env);
void stopCountingLocalReferences(JNIEnv* env);
// Made on the calling thread and not yet released.
long localReferencesHeld();

// Everything the VM has printed since the last take (its -Xcheck:jni warnings among it).
std::string takeVmOutput();

// The recording test host.
namespace host {
void reset();
void setOnline(bool online);
void setBannerHeight(int points);
// nullptr makes the host answer a null string.
void setConsent(const char* text);
void setAdLoaded(bool loaded);
void setReward(const char* text);
// The host method (by name) that throws a Java exception when the game calls it.
void setThrowingMethod(const char* name);
// The host calls since the last take, in order ("CallShowBannerAd", "vibrate 40", ...).
std::vector<std::string> takeCalls();
} // namespace host

// A test against the VM: starts from the game's initial state, a reset test host, a
// 1024 x 768 design resolution and an empty log; ends by failing on any JNI warning the VM
// printed during the test, on a Java exception left pending, or on a local reference made on
// the main thread and not released.
class JvmTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The log lines written during the test, as "tag: text".
    std::vector<std::string> m_log;
};

} // namespace jvm_test
