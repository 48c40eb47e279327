#pragma once

// The completion panel every activity and the fuel station and truck wash lay over their
// content. When the owner's task is done, showNext shows a pulsing Next button; a tap on it
// shows the loading overlay after 1 s and moves on to the next view 4 s later.

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class SettingPanel : public engine::Layer {
public:
    static engine::Ref<SettingPanel> create();

    void showNext();

    engine::Sprite* nextButton() const { return m_next; }

protected:
    SettingPanel();

private:
    void onTouchBegan(engine::Vec2 location);

    engine::Sprite* m_next = nullptr;
    engine::Sprite* m_placeholders[2] = {};
};
