// The host bridge against a host that lacks what the game looks up: the activity class is
// not there, and the connectivity method has the right name but the wrong signature.

#include "game/core/GameState.h"
#include "game/host/AdCall_Jni.h"
#include "game/host/BridgeClass.h"
#include "tests/game/host/EmbeddedJvm.h"

namespace {

using Calls = std::vector<std::string>;

class MissingHostTest : public jvm_test::JvmTest {};

TEST_F(MissingHostTest, EveryLookupFailsToItsNeutralValue) {
    View_Scale_Check = true;
    // Many rounds, so that a failed look-up that leaves an exception pending trips the VM's
    // check on the next JNI call, and one that leaves a reference behind piles up.
    for (int round = 0; round < 20; ++round) {
        BridgeClass::initAndroid();
        BridgeClass::Show_Top_Banner_Ad();
        BridgeClass::Show_Box_Ad();
        BridgeClass::Show_Admob_FullAd();
        BridgeClass::Show_Reward_Ad();
        BridgeClass::RateGame();
        BridgeClass::exitGame();
        BridgeClass::Screen_Name("Main");
        BridgeClass::Vibrate(40);
        AdCall_Jni::MoreGame();
        AdCall_Jni::RateGame();
        BridgeClass::AppOpenMethod();
        EXPECT_FALSE(BridgeClass::Get_Consent());
        EXPECT_FALSE(BridgeClass::is_LoadAdCall());
        EXPECT_EQ(BridgeClass::getAdMobBannerHeight(), 0);
        EXPECT_EQ(BridgeClass::Get_Reward(), "");
        EXPECT_FALSE(BridgeClass::isConnectedToInternet());
        EXPECT_EQ(BridgeClass::scaleMyView(), 1.0f);
    }
    EXPECT_TRUE(View_Scale_Check); // no banner height was ever obtained
    EXPECT_EQ(jvm_test::host::takeCalls(), Calls{});
    EXPECT_EQ(m_log, Calls(60, "host: is connected: 0"));
}

} // namespace
