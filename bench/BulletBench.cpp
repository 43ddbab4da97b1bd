// The heaviest logic of an update: a full bullet list stepped, tested against
// the ship and drawn. On the console this runs 62.5 times a second.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "BulletMaker.h"
#include "BulletManage.h"
#include "MathHelpers.h"
#include "MyShipManage.h"
#include "SpriteRenderer.h"

namespace {

void BM_FullBulletListUpdate(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    SpriteRenderer* renderer = createRenderer(320, 240, 16);
    MyShipManage ship;
    ship.setRenderer(renderer);
    ship.reset();
    ShootingObject invader;
    invader.x = 224.0f;
    invader.y = 240.0f;
    BulletManage bullets;
    BulletMaker gun;
    gun.setRenderer(renderer);
    gun.setTarget(&ship);
    gun.setBulletList(&bullets);
    gun.setSource(&invader);
    gun.setLevel(5);

    seedRandom(1);
    for (auto _ : state) {
        // Level-5 rings keep the list close to its 800-member limit.
        while (bullets.count < BULLET_CAPACITY - 80) {
            gun.fire(PATTERN_RINGS);
            bullets.update();
        }
        resetEntries(renderer);
        bullets.update();
        benchmark::DoNotOptimize(bullets.collide(ship));
        benchmark::DoNotOptimize(bullets.drawAll());
    }
    state.counters["members"] = bullets.count;
    bullets.clear();
    destroyRenderer(renderer);
    SDL_Quit();
}
BENCHMARK(BM_FullBulletListUpdate);

}  // namespace
