/*
 * Answers the bots' questions about the running game by searching its node tree by type and
 * reading the shared view variables; it changes neither. Each call searches afresh, so an answer
 * holds only for the scene running at that moment. A view variable counts only while its activity
 * is found in that scene.
 */
#include "game/autoplay/ScreenReading.h"

#include "game/activities/bridge/BridgeBuild_View3.h"
#include "game/activities/house/Homestead.h"
#include "game/activities/playground/PlayGroundBuilding.h"
#include "game/core/GameState.h"
#include "game/core/Navigation.h"
#include "game/core/Progress.h"
#include "game/minigames/fuel/PetrolView.h"
#include "game/minigames/jigsaw/JigsawView.h"
#include "game/minigames/wash/TruckWashView.h"
#include "game/screens/First_Screen.h"
#include "game/screens/Level_Screen.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SettingPanel.h"
#include "game/screens/SubLevel_Screen.h"

engine::Vec2 screenPointOf(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    // The middle is taken in the node's own space, (50, 30) for a 100 by 60 node, and then
    // converted, so the parents' positions and scales are included.
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool nextShown(const SettingPanel* panel) {
    return panel && panel->nextButton() && panel->nextButton()->isShown();
}

int runningView(int category) {
    // The search is needed because the variable alone proves nothing: HSV_WhichView is 1 from
    // load, before a house has opened.
    if (category == 1 && findInRunningScene<Homestead>())
        return HSV_WhichView;
    if (category == 2 && findInRunningScene<PlayGroundBuilding>())
        return PlayGroundVar;
    if (category == 3 && findInRunningScene<BridgeBuild_View3>())
        return BridgeSubView;
    return 0;
}

bool isViewInBuild(int category, int view) {
    // Views count from 1, so the 0 that runningView gives for no activity is refused before
    // activityScreen is asked.
    return view >= 1 && view <= viewCount(category) && isScreenInBuild(activityScreen(category));
}

std::string runningScreenName() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene)
        return "no scene";
    // The first match wins, so the order of these tests decides the name when a scene holds
    // several of the types.
    if (findNode<First_Screen>(scene))
        return "first screen";
    if (findNode<MainScreen>(scene))
        return "main screen";
    if (findNode<Level_Screen>(scene))
        return "level screen";
    if (findNode<SubLevel_Screen>(scene))
        return "sub-level screen";
    if (findNode<Homestead>(scene))
        return "house";
    if (findNode<PlayGroundBuilding>(scene))
        return "playground";
    if (findNode<BridgeBuild_View3>(scene))
        return "bridge";
    if (findNode<JigsawView>(scene))
        return "jigsaw";
    if (findNode<TruckWashView>(scene))
        return "truck wash";
    if (findNode<PetrolView>(scene))
        return "fuel station";
    return scene->children().empty() ? "an empty scene" : "another scene";
}
