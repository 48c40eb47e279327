// One logic frame of a busy scene: 2,000 sprites, each running a sequence of three actions
// and a repeat-forever, as a building site full of moving parts would.

#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

void logicFrameOf2000Sprites(benchmark::State& state) {
    Director& director = Director::instance();
    director.reset();
    Ref<Scene> scene = Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < 2000; ++i) {
        Ref<Sprite> sprite = Sprite::create();
        sprite->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        scene->addChild(sprite, i % 7);
        // Long enough that the sequence is still running during the measurement.
        sprite->runAction(Sequence::create({MoveBy::create(1e6, {100, 0}), FadeTo::create(1, 128),
                                            CallFunc::create([] {})}));
        sprite->runAction(RepeatForever::create(
            Sequence::create({easeBackInOut(ScaleTo::create(0.5, 1.2f)), RotateBy::create(0.5, 90)})));
    }
    for (auto _ : state)
        director.tick(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 2000);
    director.reset();
}
BENCHMARK(logicFrameOf2000Sprites)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
