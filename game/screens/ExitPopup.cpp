#include "game/screens/ExitPopup.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "game/core/Navigation.h"
#include "game/core/ScreenInput.h"
#include "game/host/BridgeClass.h"

using namespace engine;

Ref<ExitPopup> ExitPopup::create() {
    return Ref<ExitPopup>(new ExitPopup());
}

ExitPopup* ExitPopup::addTo(Node* screen, std::function<void()> buttonSound) {
    Ref<ExitPopup> popup = create();
    popup->setButtonSound(std::move(buttonSound));
    screen->addChild(popup, 50);
    // The screen's child list holds the popup once the local Ref is gone, so this pointer is good
    // only while the popup stays on the screen.
    ExitPopup* added = popup.get();
    listenForBackKey(screen, [added] { added->toggle(); });
    return added;
}

void ExitPopup::toggleFromTab(const Sprite* tab, Vec2 point,
                              const std::function<void()>& tabSound) {
    if (!tab->boundingBox().contains(point))
        return;
    // Effects stop before the tab's sound starts; the other way round the tab would silence
    // itself.
    audio().stopAllEffects();
    if (tabSound)
        tabSound();
    toggle();
}

ExitPopup::ExitPopup() {
    setScale(0);
    auto handler = [this](Button* sender, ButtonEvent event) { OnButtonClick(sender, event); };

    Ref<Button> background = Button::create("Black_BG.png");
    background->setPosition(512, 384);
    background->setScale(1, 1.3f);
    background->setPressZoom(0);
    // The background keeps the site's touches out while the popup is open, all but the menu
    // tab's: a child taps the tab again to close what it opened.
    background->setPassThrough([this](Vec2 worldPoint) {
        const Node* tab = parent() ? parent()->childByTag(kMenuTabTag) : nullptr;
        return tab && tab->isShown() && hitInParent(tab, worldPoint);
    });
    addChild(background, 10);
    m_background = background;

    auto addButton = [this, &handler](Ref<Button> button, int tag, float y) {
        button->setTag(tag);
        button->setPosition(1050, y);
        button->setHandler(handler);
        addChild(button, 10);
        return button.get();
    };
    m_yes = addButton(Button::create("ExitYesBtn.png"), 1, 550);
    m_moreGames = addButton(Button::create(), 2, 150);
    m_no = addButton(Button::create("ExitNoBtn.png"), 3, 350);
}

void ExitPopup::open() {
    m_open = true;
    runAction(easeBackOut(ScaleTo::create(0.2, 1.0f)));
    BridgeClass::Hide_Banner_Ad();
    BridgeClass::Show_Box_Ad();
}

void ExitPopup::close() {
    m_open = false;
    runAction(easeBackOut(ScaleTo::create(0.2, 0.0f)));
    BridgeClass::Show_Top_Banner_Ad();
    BridgeClass::Hide_Box_Ad();
}

void ExitPopup::toggle() {
    if (m_open)
        close();
    else
        open();
}

void ExitPopup::OnButtonClick(Button* sender, ButtonEvent event) {
    if (event != ButtonEvent::Ended)
        return;
    if (m_buttonSound)
        m_buttonSound();
    switch (sender->tag()) {
    case 1:
        // The advertisements change back as in close, but without the shrinking: leave stops the
        // popup's actions anyway.
        BridgeClass::Show_Admob_FullAd();
        BridgeClass::Show_Top_Banner_Ad();
        BridgeClass::Hide_Box_Ad();
        leave();
        m_open = false;
        break;
    case 2:
        BridgeClass::MoreGame();
        break;
    case 3:
        close();
        break;
    default:
        break;
    }
}

// The scene being left keeps drawing through the cross-fade, but nothing of it may run on:
// a pending jigsaw push or mini-game replace would override the way out, and looping sounds
// would play into the menus.
void ExitPopup::leave() {
    // Silence comes before the new screen is made, so sounds its constructor may start are not cut
    // off.
    audio().stopAllEffects();
    if (Scene* scene = Director::instance().runningScene())
        scene->cleanup();
    if (Ref<Scene> views = createScreen(GameScreen::SubLevel))
        Director::instance().clearStackAndReplace(views, Transition::crossFade(1.0));
}
