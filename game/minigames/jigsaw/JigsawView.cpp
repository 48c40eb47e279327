/*
 * Runs a drag-and-drop jigsaw of one vehicle, from the first thumbnails to the finished vehicle
 * driving away. Each piece has three sprites: a thumbnail on the panel, a copy that follows the
 * finger and a hidden copy at its place, which becomes the placed piece. Thumbnails are revealed
 * in groups of up to three; a drop either fixes the piece or flies it back. When the last piece is
 * in, the puzzle layer shakes, moves off to the right and the scene pops. The background's running
 * actions serve as the lock on new touches.
 */
#include "game/minigames/jigsaw/JigsawView.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "game/activities/common/SceneFrame.h"
#include "game/activities/common/VehicleMotion.h"
#include "game/core/AssetNames.h"
#include "game/core/GameState.h"
#include "game/core/SceneFunctions.h"
#include "game/minigames/jigsaw/JigsawPuzzles.h"

using namespace engine;

namespace {

constexpr int kRevealTag = 1;
// A thumbnail can be picked up only at exactly this opacity, so one that is still fading in does
// not answer yet.
constexpr uint8_t kPickable = 255;
constexpr uint8_t kPlaceOpacity = 150;
// An absolute scale, not a factor on the piece's own: a piece resting at 1 shrinks from 1.5 to 1
// as it lands.
constexpr float kPlacedPop = 1.5f;
// Top, middle and bottom slot of the panel, before the shift by i5Width.
constexpr Vec2 kSlots[3] = {{84, 584}, {84, 394}, {84, 189}};

} // namespace

Ref<Scene> JigsawView::createScene() {
    return Scene::createWith(create());
}

Ref<JigsawView> JigsawView::create() {
    return Ref<JigsawView>(new JigsawView());
}

JigsawView::JigsawView() {
    Ref<Sprite> background = Sprite::create("Jigsaw_Background.png");
    background->setPosition(512, 384);
    background->setScale(1, 1.15f);
    addChild(background);
    m_background = background;

    Ref<ParticleSystem> twinkles = ParticleSystem::create("BGParticle.plist");
    twinkles->setPosition(512, 384);
    addChild(twinkles);

    // WhichTruck is read only here, so it must be set before the view is created. A number without
    // a puzzle gives null, which the code below has to allow for.
    m_puzzle = jigsawPuzzle(WhichTruck);
    if (m_puzzle && m_puzzle->loopingPiece != 0)
        m_loopAnimation = Animation::create(m_puzzle->loopFrames, 0.2f);
    // Stands in for the piece list when there is no puzzle, so the loops below run zero times. It
    // is a named local because `pieces` is a reference and must not outlive it.
    const std::vector<JigsawPiece> noPieces;
    const std::vector<JigsawPiece>& pieces = m_puzzle ? m_puzzle->pieces : noPieces;

    Ref<Layer> puzzleLayer = Layer::create();
    addChild(puzzleLayer);
    m_puzzleLayer = puzzleLayer;

    Ref<Sprite> silhouette = Sprite::create(m_puzzle ? m_puzzle->silhouette : std::string());
    if (m_puzzle)
        silhouette->setPosition(m_puzzle->silhouettePosition);
    silhouette->setOpacity(0);
    silhouette->runAction(FadeTo::create(1.0, 255));
    m_puzzleLayer->addChild(silhouette);
    m_silhouette = silhouette;

    // The places wait hidden, pulsing grey; a place shows while its piece is dragged.
    for (const JigsawPiece& piece : pieces) {
        Ref<Sprite> place = Sprite::create(piece.image);
        place->setPosition(piece.place);
        place->setScale(piece.scale);
        place->setVisible(false);
        place->setOpacity(kPlaceOpacity);
        place->runAction(RepeatForever::create(Sequence::create(
            {TintTo::create(0.5, {100, 100, 100}), TintTo::create(0.5, {200, 200, 200})})));
        m_puzzleLayer->addChild(place, 10);
        m_places.push_back(place);
    }

    Ref<Sprite> panel = Sprite::create("Jigsaw_Panel_1.png");
    // Panel and slot markers are shifted by the same i5Width, and the thumbnails copy the markers'
    // positions, so the three stay aligned.
    panel->setPosition(81 - static_cast<float>(i5Width), 391);
    addChild(panel, 10);
    m_panel = panel;
    for (int s = 0; s < 3; ++s) {
        Ref<Sprite> marker = Sprite::create("Dummy_PanelTool.png");
        marker->setPosition(kSlots[s].x - static_cast<float>(i5Width), kSlots[s].y);
        addChild(marker, -10);
        m_slotMarkers[static_cast<size_t>(s)] = marker;
    }
    for (size_t k = 0; k < pieces.size(); ++k) {
        // Pieces share the slots in turn: pieces 1, 4 and 7 all lie in the top one. They start at
        // opacity 0, so a later piece can neither be seen nor picked until OpenThumb reveals it.
        Sprite* slot = m_slotMarkers[k % 3];
        Ref<Sprite> thumbnail = Sprite::create(pieces[k].thumbnail);
        thumbnail->setPosition(slot->position());
        const float width = thumbnail->contentSize().width;
        // Fits the thumbnail to the slot's width; the test avoids dividing by zero when the image
        // has no width.
        if (width > 0)
            thumbnail->setScale(slot->contentSize().width / width);
        thumbnail->setOpacity(0);
        addChild(thumbnail, 10);
        m_thumbnails.push_back(thumbnail);

        Ref<Sprite> dragPiece = Sprite::create(pieces[k].image);
        dragPiece->setScale(pieces[k].scale);
        dragPiece->setPosition(kParkPosition);
        // Drawn above the panel and the thumbnails, which are at 10, so the piece under the finger
        // is not covered.
        addChild(dragPiece, 20);
        m_dragPieces.push_back(dragPiece);
    }

    std::vector<std::string> sparkles = {"toolComplete.plist"};
    for (int n = 1; n <= 3; ++n)
        sparkles.push_back(assetName("Jigsaw_ToolParticle_%d.plist", n));
    m_praise = PraiseBurst(this, sparkles, this);

    Ref<Sprite> probe = Sprite::create("Dummy.png");
    probe->setPosition(kParkPosition);
    addChild(probe, -10);
    m_probe = probe;

    m_popup = ExitPopup::addTo(this, &tapSound);

    // Must come after the loop above, since it walks the finished thumbnails.
    OpenThumb();

    m_menu = addMenuTab(this, {1080});
    startFrame(
        this, [this](const Touch& touch) { onTouchBegan(touch); },
        [this](const Touch& touch) { onTouchMoved(touch); },
        [this](const Touch& touch) { onTouchEnded(touch); });
}

// Three passes over the pieces in order; each pass counts the thumbnails still on the panel
// and stops at the third. The passes find the same thumbnails, so each reveal is started
// afresh rather than run three times over.
void JigsawView::OpenThumb() {
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = 1; k <= partCount(); ++k) {
            Sprite* thumb = thumbnail(k);
            if (!thumb->isVisible())
                continue;
            // The count carries over from pass to pass. With two thumbnails left the passes leave
            // it at 2, so the next placement counts as the end of a group and reveals the last one
            // again.
            ++m_group;
            thumb->stopAllActionsByTag(kRevealTag);
            // The delay grows with the piece number, so a group appears one after another: pieces
            // 4, 5 and 6 start after 0.4, 0.5 and 0.6 s. Stopping the tagged action first keeps
            // the entry sound from playing once per pass.
            Ref<Action> reveal = Sequence::create(
                {DelayTime::create(0.1 * k),
                 CallFunc::create([] { audio().playEffect("Tool Entry & Exit 1.mp3"); }),
                 FadeTo::create(0.5, kPickable)});
            reveal->setTag(kRevealTag);
            thumb->runAction(reveal);
            if (m_group == 3) {
                m_group = 0;
                break;
            }
        }
    }
}

void JigsawView::onTouchBegan(const Touch& touch) {
    if (m_background->numberOfRunningActions() > 0)
        return;
    const Vec2 at = convertToNodeSpace(touch.location);
    m_popup->toggleFromTab(m_menu, at, &tapSound);
    // One piece at a time: a second finger must not take over the piece being dragged.
    if (m_dragging)
        return;
    for (int k = 1; k <= partCount(); ++k) {
        Sprite* thumb = thumbnail(k);
        if (thumb->boundingBox().contains(at) && thumb->opacity() == kPickable) {
            m_dragFinger = touch.id;
            pickUp(k, at);
            return;
        }
    }
}

void JigsawView::pickUp(int k, Vec2 at) {
    tapSound();
    m_draggedPart = k;
    m_dragging = true;
    dragPiece(k)->setPosition(at);
    // The probe starts under the finger, so a tap without a move is tested where it was made.
    m_probe->setPosition(at);
    thumbnail(k)->setVisible(false);
    place(k)->setVisible(true);
    // Remembered for sendBack, which flies the piece to this point before the thumbnail shows
    // again.
    m_thumbnailHome = thumbnail(k)->position();
}

void JigsawView::onTouchMoved(const Touch& touch) {
    if (!m_dragging || touch.id != m_dragFinger)
        return;
    const Vec2 at = convertToNodeSpace(touch.location);
    dragPiece(m_draggedPart)->setPosition(at);
    m_probe->setPosition(at);
}

// The places live in the puzzle layer, which sits at the origin unscaled whenever a piece can
// be dropped (it only shakes once the last piece is in), so its space is this layer's space.
void JigsawView::onTouchEnded(const Touch& touch) {
    if (!m_dragging || touch.id != m_dragFinger)
        return;
    m_dragging = false;
    // Blocks new touches for a moment while the drop settles.
    m_background->runAction(DelayTime::create(kBusyLockSeconds));
    const int k = m_draggedPart;
    // The probe's box decides, not the piece's own, so a large piece does not count as placed
    // merely because its edge touches the place. This has to be read before the probe is parked.
    const bool onPlace = m_probe->boundingBox().intersects(place(k)->boundingBox());
    m_probe->setPosition(kParkPosition);
    if (onPlace)
        dropOnPlace(k);
    else
        sendBack(k);
}

void JigsawView::dropOnPlace(int k) {
    dragPiece(k)->setPosition(kParkPosition);
    Sprite* thumb = thumbnail(k);
    thumb->setPosition(kParkPosition);
    // Opacity 0 takes the thumbnail out of picking for good, and being hidden keeps OpenThumb from
    // counting it again.
    thumb->setOpacity(0);
    thumb->setVisible(false);

    Sprite* piece = place(k);
    // The grey pulse runs forever and would go on tinting the placed piece, so it is stopped
    // before the colour is reset.
    piece->stopAllActions();
    piece->setOpacity(255);
    piece->setColor(Color3B::white());
    piece->setVisible(true);
    piece->setScale(kPlacedPop);
    Tool_Complete_Particle(piece->position(), false);
    const float restingScale = m_puzzle->pieces[static_cast<size_t>(k - 1)].scale;
    // The placement is counted only after the shrink ends, so the next group or the finale waits
    // for the piece to settle.
    piece->runAction(Sequence::create({easeBackIn(ScaleTo::create(0.3, restingScale)),
                                       CallFunc::create([this] { placementStep(); })}));
}

void JigsawView::sendBack(int k) {
    place(k)->setVisible(false);
    audio().playEffect("Panel Exit.mp3");
    Sprite* piece = dragPiece(k);
    // `k` is captured by value because m_draggedPart may already name another piece when the
    // flight ends. The thumbnail stays hidden until then, so the piece is not seen twice.
    piece->runAction(Sequence::create(
        {easeBackIn(MoveTo::create(0.5, m_thumbnailHome)), CallFunc::create([this, k] {
             thumbnail(k)->setVisible(true);
             dragPiece(k)->setPosition(kParkPosition);
         })}));
}

void JigsawView::placementStep() {
    const int previousGroup = m_group;
    ++m_group;
    ++m_placed;
    // Tested before the group count, so a last piece that also completes a group starts the finale
    // and not another reveal. Otherwise the third placement of a group finds previousGroup at 2,
    // resets the count and opens the next thumbnails.
    if (m_placed == partCount()) {
        Tool_Complete_Particle(fallingStars()->position(), true);
        m_background->runAction(Sequence::create(
            {DelayTime::create(1.5), CallFunc::create([this] {
                 audio().playEffect("TruckStartSound.mp3", true);
                 // Four shakes of 0.45 s take 1.8 s and so end before the drive-off starts at 2.0
                 // s.
                 shake(4, {0.99f, 1.02f}, {1.02f, 0.99f});
                 scheduleOnce(
                     "TruckMoveOutSide", [this](float) { TruckMoveOutSide(); }, 2.0f);
             })}));
    } else if (previousGroup == 2) {
        m_group = 0;
        OpenThumb();
    }
}

// The vehicle shudders: squeezed, stretched and back, 0.15 s each, `times` times.
void JigsawView::shake(int times, Vec2 squeeze, Vec2 stretch) {
    // Each round ends at scale 1, so the layer is left undistorted however many rounds run.
    m_puzzleLayer->runAction(
        Repeat::create(Sequence::create({ScaleTo::create(0.15, squeeze.x, squeeze.y),
                                         ScaleTo::create(0.15, stretch.x, stretch.y),
                                         ScaleTo::create(0.15, 1.0f)}),
                       static_cast<unsigned>(times)));
}

void JigsawView::TruckMoveOutSide() {
    // Fades the silhouette out during the second before the move, so that only the placed pieces
    // drive away.
    m_silhouette->runAction(FadeTo::create(1.0, 0));
    shake(2, {0.998f, 1.02f}, {1.01f, 0.998f});
    // Runs beside the two shakes, which take 0.9 s and are over before the 1 s delay ends and the
    // wheels start.
    m_puzzleLayer->runAction(
        Sequence::create({DelayTime::create(1.0), CallFunc::create([this] { TruckAnimation(); }),
                          MoveBy::create(8.0, {1500, 0}), CallFunc::create([] {
                              // The engine sound started in placementStep is looped, so it has to
                              // be stopped before the scene goes.
                              audio().stopAllEffects();
                              Director::instance().popScene();
                          })}));
}

void JigsawView::TruckAnimation() {
    if (!m_puzzle)
        return;
    for (int k : m_puzzle->spinningPieces)
        spinForever(place(k), 3.0);
    // The animation exists only for a puzzle with a looping piece, so place() is not asked for
    // piece 0 here.
    if (m_loopAnimation)
        animateForever(place(m_puzzle->loopingPiece), m_loopAnimation.get());
}

void JigsawView::Tool_Complete_Particle(Vec2 position, bool final) {
    m_praise.play(position, final);
}
