#pragma once

// Everything the game remembers between screens lives here, in plain process-wide variables
// with the names the whole team uses. None of it is saved: only the key-value store outlives
// the process (see Progress.h). Everything runs on the engine's main thread, except
// Unlock_Item, which the host's reward call-back sets from its own thread.

#include "engine/core/Math.h"

#include <atomic>

class Hand_Indication;
class PA_Trucks;

// --- navigation ------------------------------------------------------------------------------
// Current category: 1 house, 2 playground, 3 bridge.
extern int WhichSubCatagory;
// Current view of each category (1-based).
extern int HSV_WhichView;
extern int PlayGroundVar;
extern int BridgeSubView;
// Level screen page (0 to 2) and its sliding page layer's position.
extern int LevelCounter;
extern engine::Vec2 LevelLayerMaintain;
// Sub-level screen page per category (index = category) and its page layer's position.
extern int SubLevelCounter[5];
extern engine::Vec2 SubLevelMaintain[10];

// --- vehicles of the mini-games --------------------------------------------------------------
// The vehicle the next mini-game shows (1 to 16).
extern int WhichTruck;
// The vehicle being washed, copied from WhichTruck when the truck wash opens.
extern int WashTruckNo;

// --- layout and audio ------------------------------------------------------------------------
// Wide layout: screens squeeze their root layer to 0.8 and move edge controls outward by
// i5Width points.
extern bool isIphone5;
extern int i5Width;
// Background music mute flag: 0 = music at 0.5, 1 = silent.
extern int sound;
// The music volume the mute flag asks for.
float musicVolume();

// --- host and advertising --------------------------------------------------------------------
// Slash-separated class path of the host activity, on which host calls are looked up.
extern const char* const HostActivityClassName;
// While 0, the app-open advertisement is requested at the end of the first screen and on
// every return to the foreground.
extern int AppOpen_Show;
// Whether the last banner room computed left the screen unscaled (false) or not (true).
extern bool View_Scale_Check;
// Set by the host's reward call-back, from the host's thread.
extern std::atomic<bool> Unlock_Item;

// --- the running scene's shared objects (non-owning; valid only while their scene runs) --
extern Hand_Indication* Cls_HandIndication;
extern Hand_Indication* LevelHint;
extern Hand_Indication* SubLevelHint;
extern Hand_Indication* PlayGround_Hint;
extern Hand_Indication* TruckWash_Hint;
extern PA_Trucks* Cls_PATruckObj;
extern PA_Trucks* ClsK_PATruckObj;
extern PA_Trucks* ClsK_PATruckObj2;
extern PA_Trucks* ClsK_PATruckObj3;
extern PA_Trucks* TruckCL1;
extern PA_Trucks* TruckCLP;

// Puts every variable back to its value at load (for tests that boot the game repeatedly).
void resetGameState();
