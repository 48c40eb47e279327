#pragma once

// What the bots read off the running game to decide where a child would touch: the screen
// objects of the running scene and where a node shows on the screen.

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

#include <string>

// The middle of a node, in screen (design) points.
engine::Vec2 screenPointOf(const engine::Node* node);

class SettingPanel;

// Whether a completion panel shows its Next button.
bool nextShown(const SettingPanel* panel);

// The first node of type T under `root`, or null: the root's children first, then each
// child's subtree in turn.
template <class T> T* findNode(engine::Node* root) {
    for (const engine::Ref<engine::Node>& child : root->children())
        if (T* found = dynamic_cast<T*>(child.get()))
            return found;
    for (const engine::Ref<engine::Node>& child : root->children())
        if (T* found = findNode<T>(child.get()))
            return found;
    return nullptr;
}

// The first node of type T in the running scene, or null.
template <class T> T* findInRunningScene() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene ? findNode<T>(scene) : nullptr;
}

// The view of `category` (1 house, 2 playground, 3 bridge) that the running scene shows: the
// category's view variable while its activity is the running scene, else 0.
int runningView(int category);

// Whether this build has view `view` of `category`: the category has that view and its
// activity is in the game.
bool isViewInBuild(int category, int view);

// A short name of the screen the running scene shows ("main screen", "jigsaw", ...), for
// reports.
std::string runningScreenName();
