// The host bridge against a real Java VM (-Xcheck:jni) and a recording host with the names and
// signatures of the real one.

#include "engine/director/Director.h"
#include "engine/jni/JniEnvironment.h"
#include "game/core/GameState.h"
#include "game/host/AdCall_Jni.h"
#include "game/host/BridgeClass.h"
#include "game/host/HostCall.h"
#include "game/host/HostCallbacks.h"
#include "tests/game/host/EmbeddedJvm.h"

#include <functional>
#include <thread>

namespace {

using jvm_test::JvmTest;
using Calls = std::vector<std::string>;
namespace host = jvm_test::host;

// Adds nothing of its own. JvmTest resets the game state, the director and the recording host
// before each test. After it, a VM warning, a pending Java exception or a local reference still
// held fails the test, so every body below is also checked for those without saying so.
class HostBridgeTest : public JvmTest {};

// One row of the table below: the name shown when the row fails, the bridge function to run, and
// the host calls it must make, in order. An argument the host receives is part of the recorded
// text, as in "vibrate 40".
struct Operation {
    const char* name;
    std::function<void()> run;
    Calls calls;
};

// Runs every row and compares the whole list of recorded calls, so an extra call, a missing one or
// a changed order fails as surely as a wrong name.
TEST_F(HostBridgeTest, EachOperationMakesItsHostCallsInOrder) {
    // The top and the bottom banner make the same three calls: the banner and the box are hidden
    // before a banner is asked for.
    const Calls topBanner = {"HideBanner_Ad", "HideBox_Ad", "CallShowBannerAd"};
    // Functions without parameters are stored directly; those that take an argument are wrapped in
    // a lambda that supplies it. An empty list, as for BridgeClass::MoreGame, means that the host
    // must not be called at all, while AdCall_Jni::MoreGame does reach it.
    const Operation operations[] = {
        {"Show_Top_Banner_Ad", BridgeClass::Show_Top_Banner_Ad, topBanner},
        {"Show_Bottom_Banner_Ad", BridgeClass::Show_Bottom_Banner_Ad, topBanner},
        {"Hide_Banner_Ad", BridgeClass::Hide_Banner_Ad, {"HideBanner_Ad"}},
        {"Hide_Banner_Box_Ad", BridgeClass::Hide_Banner_Box_Ad, {"HideBanner_Ad", "HideBox_Ad"}},
        {"Show_Box_Ad", BridgeClass::Show_Box_Ad, {"HideBanner_Ad", "BoxAD_Call"}},
        {"Hide_Box_Ad", BridgeClass::Hide_Box_Ad, {"HideBox_Ad"}},
        {"Show_Admob_FullAd", BridgeClass::Show_Admob_FullAd, {"LoadAds", "CallAdmobAdsNative"}},
        {"Show_Reward_Ad", BridgeClass::Show_Reward_Ad, {"RewardAdLoad", "CallRewardAdsNative"}},
        {"LoadAppOpen_AD_Call", BridgeClass::LoadAppOpen_AD_Call, {"AppOpen_load"}},
        {"MoreGame", BridgeClass::MoreGame, {}},
        {"RateGame", BridgeClass::RateGame, {"Review_Popup"}},
        {"exitGame", BridgeClass::exitGame, {"popup1"}},
        {"Screen_Name",
         [] { BridgeClass::Screen_Name("Level_Screen"); },
         {"Screen_View_Name Level_Screen"}},
        {"Vibrate", [] { BridgeClass::Vibrate(40); }, {"vibrate 40"}},
        {"initAndroid", BridgeClass::initAndroid, {"CallinitializeGameData"}},
        {"AdCall_Jni::ShowBanner", AdCall_Jni::ShowBanner, {"CallShowBannerAd"}},
        {"AdCall_Jni::HideBanner", AdCall_Jni::HideBanner, {"HideBanner_Ad"}},
        {"AdCall_Jni::showBoxAD", AdCall_Jni::showBoxAD, {"BoxAD_Call"}},
        {"AdCall_Jni::HideBoxAD", AdCall_Jni::HideBoxAD, {"HideBox_Ad"}},
        {"AdCall_Jni::AdmobLoad", AdCall_Jni::AdmobLoad, {"LoadAds"}},
        {"AdCall_Jni::showFullScreenAd", AdCall_Jni::showFullScreenAd, {"LoadAds"}},
        {"AdCall_Jni::AdmobFullAds", AdCall_Jni::AdmobFullAds, {"CallAdmobAdsNative"}},
        {"AdCall_Jni::LoadAppOpen_AD", AdCall_Jni::LoadAppOpen_AD, {"AppOpen_load"}},
        {"AdCall_Jni::AppOpen_AD_Call", AdCall_Jni::AppOpen_AD_Call, {"AppOpen_load_1"}},
        {"AdCall_Jni::Reward_Ad_Load", AdCall_Jni::Reward_Ad_Load, {"RewardAdLoad"}},
        {"AdCall_Jni::Reward_Ad_Show", AdCall_Jni::Reward_Ad_Show, {"CallRewardAdsNative"}},
        {"AdCall_Jni::MoreGame", AdCall_Jni::MoreGame, {"OpenMoreGame"}},
        {"AdCall_Jni::RateGame", AdCall_Jni::RateGame, {"openRateGame"}},
    };
    // Repeated, so that a local reference left behind by any call piles up past the VM's
    // limit and shows as a warning.
    for (int round = 0; round < 3; ++round) {
        for (const Operation& operation : operations) {
            SCOPED_TRACE(operation.name);
            operation.run();
            // Taking the calls also empties the record, so the next row is compared with its own
            // calls only.
            EXPECT_EQ(host::takeCalls(), operation.calls);
        }
    }
}

// Asks the same four questions twice, first of a freshly reset host and then of one with answers
// set, so an answer kept from the first round would show in the second.
TEST_F(HostBridgeTest, QuestionsGetTheHostsAnswers) {
    EXPECT_EQ(BridgeClass::getAdMobBannerHeight(), 0);
    EXPECT_FALSE(BridgeClass::is_LoadAdCall());
    EXPECT_EQ(BridgeClass::Get_Reward(), "");
    EXPECT_FALSE(BridgeClass::isConnectedToInternet());
    // The parentheses around the braced list keep its commas from being read as separators of the
    // macro's arguments.
    EXPECT_EQ(host::takeCalls(),
              (Calls{"getAdMobBannerHeight", "isAdLoader", "getreward", "isConnectedToInternet"}));

    host::setBannerHeight(96);
    host::setAdLoaded(true);
    host::setReward("unlock_item");
    host::setOnline(true);
    EXPECT_EQ(BridgeClass::getAdMobBannerHeight(), 96);
    EXPECT_TRUE(BridgeClass::is_LoadAdCall());
    EXPECT_EQ(BridgeClass::Get_Reward(), "unlock_item");
    EXPECT_TRUE(BridgeClass::isConnectedToInternet());
    EXPECT_EQ(host::takeCalls(),
              (Calls{"getAdMobBannerHeight", "isAdLoader", "getreward", "isConnectedToInternet"}));
    // Only isConnectedToInternet writes to the log here. The log is not cleared between the
    // rounds, so it holds the offline answer and then the online one.
    EXPECT_EQ(m_log, (Calls{"host: is connected: 0", "host: is connected: 1"}));

    // A null Java string must give the same result as a host that has no reward, not a crash or
    // the earlier "unlock_item".
    host::setReward(nullptr);
    EXPECT_EQ(BridgeClass::Get_Reward(), "");
}

// Consent needs the exact text: a space before or after it, lower case, a repetition and a null
// string all count as no.
TEST_F(HostBridgeTest, ConsentIsExactlyYes) {
    const struct {
        const char* answer; // nullptr: a null Java string
        bool consent;
    } cases[] = {
        {"YES", true},     {"YES ", false}, {" YES", false},  {"yes", false},
        {"YESYES", false}, {"", false},     {nullptr, false},
    };
    for (const auto& c : cases) {
        // The quotes make a stray space visible in the failure message. Null is handled apart
        // because a std::string must not be built from a null pointer.
        SCOPED_TRACE(c.answer != nullptr ? std::string("\"") + c.answer + "\"" : "null");
        host::setConsent(c.answer);
        EXPECT_EQ(BridgeClass::Get_Consent(), c.consent);
        EXPECT_EQ(host::takeCalls(), Calls{"CheckConsent"});
    }
}

// Offline, the connection question is the only call that reaches the host. Online, the load
// request follows it and then the second request, in that order.
TEST_F(HostBridgeTest, AppOpenAdIsRequestedOnlyWhenOnline) {
    BridgeClass::AppOpenMethod();
    EXPECT_EQ(host::takeCalls(), Calls{"isConnectedToInternet"});

    host::setOnline(true);
    BridgeClass::AppOpenMethod();
    EXPECT_EQ(host::takeCalls(),
              (Calls{"isConnectedToInternet", "AppOpen_load", "AppOpen_load_1"}));
    EXPECT_EQ(m_log, (Calls{"host: is connected: 0", "host: is connected: 1"}));
}

// The precondition matters: the flag is 0 after the reset in SetUp, so the 1 can only come from
// Show_Reward_Ad.
TEST_F(HostBridgeTest, ShowRewardAdEndsAppOpenAds) {
    ASSERT_EQ(AppOpen_Show, 0);
    BridgeClass::Show_Reward_Ad();
    EXPECT_EQ(AppOpen_Show, 1);
}

// The expected scale is the share of the design height that the banner leaves free, held between
// 0.5 and 1. A banner of 96 on a height of 768 gives 1 - 0.125 = 0.875, and on a height of 1024 it
// gives 1 - 0.09375 = 0.90625. Online, the flag becomes true for a positive banner height and
// false for zero or less.
TEST_F(HostBridgeTest, ScaleMyViewLeavesTheTopStripToTheBanner) {
    const struct {
        const char* name;
        bool online;
        int bannerHeight;
        engine::Size design;
        // In the online rows this is the opposite of the value expected afterwards, so a row
        // passes only if scaleMyView really writes the flag. In the offline row both are true,
        // which shows that it is left alone.
        bool scaleCheckBefore;
        float scale;
        bool scaleCheckAfter;
        Calls calls;
        const char* logLine;
    } cases[] = {
        // Offline the banner's height is not asked for, and the flag is left as it was.
        {"offline",
         false,
         96,
         {1024, 768},
         true,
         1.0f,
         true,
         {"isConnectedToInternet"},
         "host: is connected: 0"},
        {"no banner",
         true,
         0,
         {1024, 768},
         true,
         1.0f,
         false,
         {"isConnectedToInternet", "getAdMobBannerHeight"},
         "host: is connected: 1"},
        {"banner of 96",
         true,
         96,
         {1024, 768},
         false,
         0.875f,
         true,
         {"isConnectedToInternet", "getAdMobBannerHeight"},
         "host: is connected: 1"},
        {"banner of 96, portrait",
         true,
         96,
         {768, 1024},
         false,
         0.90625f,
         true,
         {"isConnectedToInternet", "getAdMobBannerHeight"},
         "host: is connected: 1"},
        // A height the window cannot give leaves the content half the screen, never a scale
        // of 0 or below (a flat screen), and a negative one never grows the content.
        {"banner as tall as the window",
         true,
         768,
         {1024, 768},
         false,
         0.5f,
         true,
         {"isConnectedToInternet", "getAdMobBannerHeight"},
         "host: is connected: 1"},
        {"banner taller than the window",
         true,
         5000,
         {1024, 768},
         false,
         0.5f,
         true,
         {"isConnectedToInternet", "getAdMobBannerHeight"},
         "host: is connected: 1"},
        {"negative banner",
         true,
         -96,
         {1024, 768},
         true,
         1.0f,
         false,
         {"isConnectedToInternet", "getAdMobBannerHeight"},
         "host: is connected: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::setOnline(c.online);
        host::setBannerHeight(c.bannerHeight);
        // The height of this size is what the banner is measured against. The director is shared
        // by all tests, and SetUp puts 1024 by 768 back for the next one.
        engine::Director::instance().setDesignResolution(c.design);
        View_Scale_Check = c.scaleCheckBefore;
        // All rows share one fixture and therefore one log; without this, the second row would
        // also find the first row's line.
        m_log.clear();

        // An exact comparison works because 0.5, 0.875, 0.90625 and 1 are all binary fractions
        // that a float holds without rounding.
        EXPECT_EQ(BridgeClass::scaleMyView(), c.scale);
        EXPECT_EQ(View_Scale_Check, c.scaleCheckAfter);
        EXPECT_EQ(host::takeCalls(), c.calls);
        EXPECT_EQ(m_log, Calls{c.logLine});
    }
}

// Makes one host method throw in each row, then checks the answer given to the game, that no
// exception is left in the VM, and that a later call still gets through.
TEST_F(HostBridgeTest, ThrowingHostMethodLeavesNothingPendingAndTheNextCallWorks) {
    const struct {
        const char* throwingMethod;
        // Results of different types are compared as text: std::to_string turns false into "0" and
        // the float scale 1 into "1.000000". Operations without a result return an empty string.
        std::function<std::string()> run; // the operation's result, as text
        std::string result;
        // The method that throws is listed too, since the host records the call before it fails.
        Calls calls;
    } cases[] = {
        // The calls after the one that throws are still made.
        {"HideBox_Ad",
         [] {
             BridgeClass::Show_Top_Banner_Ad();
             return std::string();
         },
         "",
         {"HideBanner_Ad", "HideBox_Ad", "CallShowBannerAd"}},
        {"vibrate",
         [] {
             BridgeClass::Vibrate(3);
             return std::string();
         },
         "",
         {"vibrate 3"}},
        {"Screen_View_Name",
         [] {
             BridgeClass::Screen_Name("Main");
             return std::string();
         },
         "",
         {"Screen_View_Name Main"}},
        {"CheckConsent",
         [] { return std::to_string(BridgeClass::Get_Consent()); },
         "0",
         {"CheckConsent"}},
        {"getreward", [] { return BridgeClass::Get_Reward(); }, "", {"getreward"}},
        {"isAdLoader",
         [] { return std::to_string(BridgeClass::is_LoadAdCall()); },
         "0",
         {"isAdLoader"}},
        {"getAdMobBannerHeight",
         [] { return std::to_string(BridgeClass::getAdMobBannerHeight()); },
         "0",
         {"getAdMobBannerHeight"}},
        {"isConnectedToInternet",
         [] { return std::to_string(BridgeClass::scaleMyView()); },
         "1.000000",
         {"isConnectedToInternet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwingMethod);
        // A host with everything to give, so that a neutral answer comes from the failure.
        host::setOnline(true);
        // With this height an online answer would give a scale of 0.875. The last row expects 1
        // and no height question, so a failed connection question has to count as offline.
        host::setBannerHeight(96);
        host::setConsent("YES");
        host::setAdLoaded(true);
        host::setReward("unlock_item");
        host::setThrowingMethod(c.throwingMethod);

        EXPECT_EQ(c.run(), c.result);
        // Checked before the host helpers are used again, because they clear a pending exception
        // and would report it under their own name.
        EXPECT_FALSE(jvm_test::env()->ExceptionCheck());
        EXPECT_EQ(host::takeCalls(), c.calls);

        // A Java exception left pending would spoil the next JNI call, so an unrelated operation
        // is run to show that the bridge still works.
        BridgeClass::initAndroid();
        EXPECT_EQ(host::takeCalls(), Calls{"CallinitializeGameData"});
        host::setThrowingMethod("");
    }
}

// The host is given a positive answer to every question first, so each neutral answer below must
// come from the missing VM and not from the host.
TEST_F(HostBridgeTest, WithoutJavaVmEveryAnswerIsNeutral) {
    host::setOnline(true);
    host::setBannerHeight(96);
    host::setConsent("YES");
    host::setAdLoaded(true);
    host::setReward("unlock_item");
    // Kept so that it can be put back below. The checks in between are all EXPECT: a failing
    // ASSERT would leave the function early, and the following tests would run without a VM.
    JavaVM* vm = engine::jni::javaVM();
    engine::jni::setJavaVM(nullptr);

    EXPECT_EQ(engine::jni::currentEnv(), nullptr);
    BridgeClass::initAndroid();
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Screen_Name("Main");
    BridgeClass::AppOpenMethod();
    EXPECT_FALSE(BridgeClass::Get_Consent());
    EXPECT_FALSE(BridgeClass::is_LoadAdCall());
    EXPECT_EQ(BridgeClass::getAdMobBannerHeight(), 0);
    EXPECT_EQ(BridgeClass::Get_Reward(), "");
    EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    // Without a VM scaleMyView takes the offline path, which leaves the flag at its reset value.
    EXPECT_FALSE(View_Scale_Check);

    engine::jni::setJavaVM(vm);
    // The host helpers use their own JNIEnv and not the engine's pointer, so the record can be
    // read here; it must show that nothing reached the host.
    EXPECT_EQ(host::takeCalls(), Calls{});
    // One line comes from AppOpenMethod and one from scaleMyView, the two operations above that
    // ask about the connection.
    EXPECT_EQ(m_log, (Calls{"host: is connected: 0", "host: is connected: 0"}));
}

// The bridge keeps its host classes between calls; giving them back leaves it working, and
// nothing it keeps counts as a local reference of the calling thread.
TEST_F(HostBridgeTest, KeptLookUpsCanBeReleasedAndFoundAgain) {
    host::setAdLoaded(true);
    // The second round starts after releaseLookUps, so its calls have to find the classes and
    // methods again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Starts the count from zero in each round, so that the bridge's own calls are all it
        // measures.
        jvm_test::countLocalReferences(jvm_test::env());
        EXPECT_TRUE(BridgeClass::is_LoadAdCall());
        BridgeClass::Vibrate(2);
        EXPECT_EQ(jvm_test::localReferencesHeld(), 0);
        jvm_test::stopCountingLocalReferences(jvm_test::env());
        EXPECT_EQ(host::takeCalls(), (Calls{"isAdLoader", "vibrate 2"}));
        // Released after the last round as well, so the tests that follow begin with fresh
        // look-ups.
        host_call::releaseLookUps();
    }
}

// A JNIEnv belongs to one thread, so the new thread must get its own from currentEnv, and the main
// thread must still have its old one afterwards.
TEST_F(HostBridgeTest, AnotherThreadIsAttachedToTheVmForItsCalls) {
    host::setAdLoaded(true);
    JNIEnv* threadEnv = nullptr;
    bool loaded = false;
    // Starts at a value that cannot pass, so the check fails if the thread never stores its count.
    long referencesHeld = -1;
    std::thread game([&] {
        threadEnv = engine::jni::currentEnv();
        // The counting table is installed for one JNIEnv and the count is kept per thread, so
        // counting has to be started, read and stopped on this thread. The results leave through
        // the captured variables.
        jvm_test::countLocalReferences(threadEnv);
        loaded = BridgeClass::is_LoadAdCall();
        referencesHeld = jvm_test::localReferencesHeld();
        jvm_test::stopCountingLocalReferences(threadEnv);
    });
    // The captured variables may be read only after the thread has ended.
    game.join();

    EXPECT_NE(threadEnv, nullptr);
    EXPECT_NE(threadEnv, jvm_test::env());
    EXPECT_TRUE(loaded);
    EXPECT_EQ(referencesHeld, 0);
    EXPECT_EQ(host::takeCalls(), Calls{"isAdLoader"});
    EXPECT_EQ(engine::jni::currentEnv(), jvm_test::env());
}

// Follows a reward the other way, from Java into the game: a Java method pays it from a thread of
// the host, and the native callback sets Unlock_Item.
TEST_F(HostBridgeTest, RewardFromTheHostsThreadUnlocksTheItem) {
    JNIEnv* env = jvm_test::env();
    jclass activity = env->FindClass("com/devuduvid/game/HostActivity");
    ASSERT_FALSE(env->ExceptionCheck());
    // Ties each native method of the Java class to its C++ function by name and signature;
    // "(Ljava/lang/String;I)V" takes a string and an int and returns nothing. The casts are needed
    // because the JDK's structure has non-const char pointers.
    const JNINativeMethod callbacks[] = {
        {const_cast<char*>("getvalueFB"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_devuduvid_game_HostActivity_getvalueFB)},
        {const_cast<char*>("getvalueAdmob"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_devuduvid_game_HostActivity_getvalueAdmob)},
        {const_cast<char*>("nativeOnReawardEarned"), const_cast<char*>("(Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&Java_com_devuduvid_game_HostActivity_nativeOnReawardEarned)},
    };
    ASSERT_EQ(env->RegisterNatives(activity, callbacks, std::size(callbacks)), JNI_OK);
    ASSERT_FALSE(env->ExceptionCheck());
    jmethodID pay = env->GetStaticMethodID(activity, "payRewardFromHostThread", "()V");
    ASSERT_FALSE(env->ExceptionCheck());

    // The item must be locked at the start, or the check after the call would prove nothing.
    ASSERT_FALSE(Unlock_Item);
    env->CallStaticVoidMethod(activity, pay);
    EXPECT_FALSE(env->ExceptionCheck());
    // Read as soon as the call returns, so the Java method must not return before its thread has
    // paid the reward.
    EXPECT_TRUE(Unlock_Item);
    env->DeleteLocalRef(activity);
}

// The checks that every test ends with can fail: the VM reports a skipped exception check,
// and the count sees a local reference left behind.
TEST_F(HostBridgeTest, SkippedExceptionChecksAndReferencesLeftBehindAreSeen) {
    JNIEnv* env = jvm_test::env();
    jclass record = env->FindClass("com/devuduvid/game/HostRecord");
    ASSERT_FALSE(env->ExceptionCheck());
    jmethodID reset = env->GetStaticMethodID(record, "reset", "()V");
    ASSERT_FALSE(env->ExceptionCheck());
    // No exception check follows this call on purpose; the next JNI call, made by probeVm, is what
    // brings out the VM's warning.
    env->CallStaticVoidMethod(record, reset);
    jvm_test::probeVm(); // before checking for an exception
    // The result does not matter. Asking is enough to settle the skipped check before further JNI
    // calls.
    env->ExceptionCheck();
    // Also empties the captured output; otherwise TearDown would find this expected warning and
    // fail the test.
    std::string skippedCheck = jvm_test::takeVmOutput();
    EXPECT_NE(skippedCheck.find("WARNING"), std::string::npos) << skippedCheck;

    // Released first, so that the count of 1 below is the new string alone.
    env->DeleteLocalRef(record);

    jstring leftBehind = env->NewStringUTF("left behind");
    EXPECT_EQ(jvm_test::localReferencesHeld(), 1);
    // Brings the count back to 0, which TearDown requires.
    env->DeleteLocalRef(leftBehind);
}

} // namespace
