/*
 * Defines the variables the screens share and gives them their values at load. resetGameState
 * repeats those values by hand, so a variable added or changed here needs the same edit there.
 */
#include "game/core/GameState.h"

int WhichSubCatagory = 0;
int HSV_WhichView = 1;
int PlayGroundVar = 0;
int BridgeSubView = 0;
int LevelCounter = 0;
engine::Vec2 LevelLayerMaintain;
int SubLevelCounter[5] = {};
engine::Vec2 SubLevelMaintain[10] = {};

int WhichTruck = 0;
int WashTruckNo = 0;

bool isIphone5 = false;
int i5Width = 0;
int sound = 0;

const char* const HostActivityClassName = "com/devuduvid/game/HostActivity";
int AppOpen_Show = 0;
bool View_Scale_Check = false;
std::atomic<bool> Unlock_Item{false};

Hand_Indication* Cls_HandIndication = nullptr;
Hand_Indication* LevelHint = nullptr;
Hand_Indication* SubLevelHint = nullptr;
Hand_Indication* PlayGround_Hint = nullptr;
Hand_Indication* TruckWash_Hint = nullptr;
PA_Trucks* Cls_PATruckObj = nullptr;
PA_Trucks* ClsK_PATruckObj = nullptr;
PA_Trucks* ClsK_PATruckObj2 = nullptr;
PA_Trucks* ClsK_PATruckObj3 = nullptr;
PA_Trucks* TruckCL1 = nullptr;
PA_Trucks* TruckCLP = nullptr;

float musicVolume() {
    // Only 1 mutes; any other value of the flag plays at 0.5.
    return sound == 1 ? 0.0f : 0.5f;
}

void resetGameState() {
    WhichSubCatagory = 0;
    // House views start at 1, unlike the playground and bridge variables, which start at 0.
    HSV_WhichView = 1;
    PlayGroundVar = 0;
    BridgeSubView = 0;
    LevelCounter = 0;
    LevelLayerMaintain = {};
    for (int& page : SubLevelCounter)
        page = 0;
    for (engine::Vec2& position : SubLevelMaintain)
        position = {};
    WhichTruck = 0;
    WashTruckNo = 0;
    isIphone5 = false;
    i5Width = 0;
    sound = 0;
    AppOpen_Show = 0;
    View_Scale_Check = false;
    Unlock_Item = false;
    // The pointers own nothing, so they are cleared without deleting; an object still alive stays
    // with its owner.
    Cls_HandIndication = LevelHint = SubLevelHint = PlayGround_Hint = TruckWash_Hint = nullptr;
    Cls_PATruckObj = ClsK_PATruckObj = ClsK_PATruckObj2 = ClsK_PATruckObj3 = nullptr;
    TruckCL1 = TruckCLP = nullptr;
}
