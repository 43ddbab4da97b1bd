// Whole games driven through the real input module, update by update: the
// title's hand-over, the play rules that span managers, game over and the
// cycle back to the title.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BasicSystem.h"
#include "BonusShipManage.h"
#include "BulletMaker.h"
#include "BulletTestSupport.h"
#include "BulletManage.h"
#include "ConvoyManage.h"
#include "GameDirector.h"
#include "Input.h"
#include "MathHelpers.h"
#include "MyShipManage.h"
#include "MyShotManage.h"
#include "PanelManage.h"
#include "RandomGenerator.h"
#include "ReplayDriver.h"
#include "SpriteRenderer.h"
#include "TitleManage.h"

namespace {

// Updates from start-up: 1 sets up the title, 2 starts the intro, 3..92 are
// the 90 intro updates, 93 ends it, 94 is the first that takes a start press.
const int FIRST_START_UPDATE = 94;
const int CONFIRMING_UPDATES = 91;

class GameRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(driver.open(error)) << error;
    }

    GameDirector& game() { return *driver.director(); }

    void idle(int updates)
    {
        for (int i = 0; i < updates; ++i) {
            driver.step(0);
        }
    }

    // Wait until the title takes a start press, press A, then wait for play.
    void startGame()
    {
        while (!(game().state == STATE_TITLE && game().title->phase == TITLE_PHASE_WAITING)) {
            driver.step(0);
        }
        driver.step(BUTTON_A);
        while (game().state != STATE_PLAY) {
            driver.step(0);
        }
    }

    bool cued(const std::string& cue) const
    {
        return driver.cues().find("\"" + cue + "\"") != std::string::npos;
    }

    int cueCount(const std::string& cue) const
    {
        int count = 0;
        const std::string quoted = "\"" + cue + "\"";
        for (std::size_t at = driver.cues().find(quoted); at != std::string::npos;
             at = driver.cues().find(quoted, at + 1)) {
            ++count;
        }
        return count;
    }

    // A still enemy bullet at (x, y) with the ordinary hit and graze circles.
    BulletMaker* placeBullet(float x, float y)
    {
        BulletMaker* bullet = standingBullet(x, y);
        bullet->setRenderer(game().basicSystem->renderer);
        EXPECT_TRUE(game().bullets->add(bullet));
        return bullet;
    }

    void killWholeFormation()
    {
        for (EnemyObject& invader : game().convoy->invaders) {
            invader.alive = 0;
            invader.visible = 0;
            invader.hitEnabled = 0;
        }
    }

    ReplayDriver driver;
};

}  // namespace

TEST_F(GameRun, TitleHandsOverToPlayAfterItsConfirmation)
{
    driver.step(0);
    EXPECT_EQ(driver.shell.renderer->claimCount, 0) << "the first update sets up the title";
    EXPECT_EQ(game().state, STATE_TITLE);

    idle(FIRST_START_UPDATE - 2);
    driver.step(BUTTON_A);
    EXPECT_EQ(driver.cues(), "\"e8\"") << "the accepted press plays the start effect";

    for (int i = 1; i < CONFIRMING_UPDATES; ++i) {
        driver.step(0);
        ASSERT_EQ(game().state, STATE_TITLE) << "confirming update " << i;
    }
    driver.step(0);
    EXPECT_EQ(game().state, STATE_GAME_START) << "the 91st confirming update leaves the title";

    driver.step(0);
    EXPECT_EQ(game().state, STATE_PLAY);
    EXPECT_EQ(driver.shell.renderer->claimCount, 0) << "the game-start update draws nothing";
    driver.step(0);
    EXPECT_GT(driver.shell.renderer->claimCount, 40) << "play draws from its first update";
}

TEST_F(GameRun, GameStartDrawsTheBonusDelayThenReseedsWithTheUpdateCount)
{
    // Start-up seeds 1 and the build's level start draws once; the game
    // start's level start draws the second number of that sequence.
    RandomGenerator startUp(1);
    startUp.next();
    const int secondDraw = startUp.next();
    const int gameStartUpdate = FIRST_START_UPDATE + CONFIRMING_UPDATES + 1;
    const int firstAfterReseed = RandomGenerator(gameStartUpdate).next();
    std::string error;
    ReplayDriver fresh;  // seeds 1 again, as the game does
    ASSERT_TRUE(fresh.open(error)) << error;

    for (int update = 1; update < gameStartUpdate; ++update) {
        fresh.step(update == FIRST_START_UPDATE ? BUTTON_A : 0);
    }
    ASSERT_EQ(fresh.director()->state, STATE_GAME_START);
    fresh.step(0);
    EXPECT_EQ(fresh.director()->tickCount, gameStartUpdate);
    EXPECT_EQ(fresh.director()->bonusShipTimer, 1200 + secondDraw % 1201);
    EXPECT_EQ(randomRange(0, 999999), firstAfterReseed % 1000000);
}

TEST_F(GameRun, GrazesScoreOnceEachWithOneEffectAndThePanelLagsAnUpdate)
{
    startGame();
    driver.step(0);
    const MyShipManage& ship = *game().ship;
    // 12 units away on diagonals: inside the graze circles, outside the hit circles.
    placeBullet(ship.x + 8.49f, ship.y + 8.49f);
    placeBullet(ship.x - 8.49f, ship.y - 8.49f);
    placeBullet(ship.x + 8.49f, ship.y - 8.49f);

    driver.step(0);
    EXPECT_EQ(cueCount("e13"), 1);
    EXPECT_EQ(game().score, 300);
    EXPECT_EQ(game().grazeTotal, 3);
    EXPECT_EQ(game().panel->score, 0) << "the panel is laid out before the points arrive";
    EXPECT_EQ(game().panel->grazeCount, 0);

    driver.step(0);
    EXPECT_FALSE(cued("e13")) << "a bullet grazes once in its life";
    EXPECT_EQ(game().score, 300);
    EXPECT_EQ(game().panel->score, 300);
    EXPECT_EQ(game().panel->grazeCount, 3);
}

TEST_F(GameRun, HitAndLevelClearInOneUpdateBothHappen)
{
    startGame();
    driver.step(0);
    killWholeFormation();
    placeBullet(game().ship->x, game().ship->y);

    driver.step(0);
    EXPECT_EQ(game().state, STATE_GAME_OVER);
    EXPECT_EQ(game().gameOverTimer, GAME_OVER_TICKS);
    EXPECT_TRUE(cued("s"));
    EXPECT_EQ(cueCount("e10"), 1);
    EXPECT_EQ(game().level, 2) << "the level clear still runs";
    EXPECT_EQ(game().score, 1000) << "the bullet in flight was turned into points";
    EXPECT_EQ(game().bullets->count, 0);
    EXPECT_EQ(game().convoy->aliveCount(), INVADER_COUNT);
}

TEST_F(GameRun, GameOverLastsNinetyUpdatesAndOnlyABetterScoreBecomesTheHighScore)
{
    struct Case {
        int finalScore;
        int highScoreAfter;
    };
    // One game after another: 1000 sets it, 1000 again leaves it, 1001 beats it.
    const Case games[] = {{1000, 1000}, {1000, 1000}, {1001, 1001}};
    int shownAtStart = 0;
    for (const Case& c : games) {
        SCOPED_TRACE(c.finalScore);
        startGame();
        EXPECT_EQ(game().panel->highScore, shownAtStart) << "the panel takes it at the game start";
        placeBullet(game().ship->x, game().ship->y);
        driver.step(0);
        ASSERT_EQ(game().state, STATE_GAME_OVER);
        game().score = c.finalScore;
        for (int i = 1; i < GAME_OVER_TICKS; ++i) {
            driver.step(0);
            ASSERT_EQ(game().state, STATE_GAME_OVER) << "game-over update " << i;
            EXPECT_EQ(game().panel->gameOver, 1);
        }
        driver.step(0);
        EXPECT_EQ(game().state, STATE_TITLE_INIT);
        EXPECT_EQ(game().highScore, c.highScoreAfter);
        shownAtStart = c.highScoreAfter;
    }
}

TEST_F(GameRun, MarchNotesAndUpdateCountCarryAcrossGames)
{
    startGame();
    // A full formation ends a sweep every 41 updates; each sweep plays a note.
    idle(41 * 3);
    EXPECT_EQ(game().marchStep, 3);
    placeBullet(game().ship->x, game().ship->y);
    driver.step(0);
    const int ticksBefore = game().tickCount;
    idle(GAME_OVER_TICKS);
    startGame();
    EXPECT_EQ(game().marchStep, 3);
    EXPECT_GT(game().tickCount, ticksBefore + GAME_OVER_TICKS);
    EXPECT_EQ(game().score, 0);
    EXPECT_EQ(game().level, 1);
}

TEST_F(GameRun, TheNextBonusShipComesOnTheUpdateAfterItsTimerRunsOut)
{
    startGame();
    // Keep the field clear of bullets so the ship survives the wait.
    auto step = [&]() {
        game().bullets->clear();
        driver.step(0);
    };
    game().bonusShipTimer = 5;
    for (int i = 1; i <= 5; ++i) {
        step();
        ASSERT_FALSE(cued("m1")) << "update " << i;
    }
    step();
    ASSERT_TRUE(cued("m1")) << "launched on the sixth update";
    ASSERT_TRUE(game().bonusShip->isActive());

    // End the flight: the ship is pushed off the field. The re-arming draw
    // is the update's only random number, so a known seed predicts it.
    const int timer = 600 + RandomGenerator(777).next() % 601;
    seedRandom(777);
    game().bonusShip->x = 500.0f;
    step();
    EXPECT_TRUE(cued("s"));
    ASSERT_FALSE(game().bonusShip->isActive());
    EXPECT_EQ(game().bonusShipTimer, timer) << "the flight's last update does not count down";
    for (int i = 1; i <= timer; ++i) {
        step();
        ASSERT_FALSE(cued("m1")) << "update " << i << " of " << timer;
    }
    step();
    EXPECT_TRUE(cued("m1")) << "launched on update T + 1 after the flight ended";
}

TEST_F(GameRun, InvadersOnTheShipsRowEndTheGameOnce)
{
    struct Case {
        float y;
        bool withBulletHit;
        bool ends;
    };
    const Case cases[] = {
        {439.9f, false, false},
        {440.0f, false, true},
        {440.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        startGame();
        driver.step(0);
        // The top-left invader is the last to step in a sweep: it stays put.
        game().convoy->invaders[INVADER_COUNT - 1].y = c.y;
        // A graze in the same update still scores.
        placeBullet(game().ship->x + 8.49f, game().ship->y + 8.49f);
        if (c.withBulletHit) {
            placeBullet(game().ship->x, game().ship->y);
        }
        driver.step(0);
        EXPECT_EQ(game().state, c.ends ? STATE_GAME_OVER : STATE_PLAY);
        EXPECT_EQ(cueCount("e10"), c.ends ? 1 : 0);
        EXPECT_EQ(cueCount("s"), c.ends ? 1 : 0);
        EXPECT_EQ(game().grazeTotal, 1);
        // Finish this game and return to the title for the next case.
        if (!c.ends) {
            placeBullet(game().ship->x, game().ship->y);
            driver.step(0);
        }
        idle(GAME_OVER_TICKS);
        ASSERT_EQ(game().state, STATE_TITLE_INIT);
    }
}
