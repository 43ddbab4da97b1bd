#include "GameDirector.h"

#include "BackGroundManage.h"
#include "BasicSystem.h"
#include "BonusShipManage.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "ConvoyManage.h"
#include "MathHelpers.h"
#include "MyShipManage.h"
#include "MyShotManage.h"
#include "PadButtons.h"
#include "PanelManage.h"
#include "SoundFile.h"
#include "TitleManage.h"

namespace {

// One note per formation sweep: three times the low phrase, then the fast one.
// The effect played is EFFECT_MARCH_1 plus the entry.
const int MARCH_SOUND_SEQUENCE[MARCH_SOUND_STEPS] = {
    0, 1, 2, 3, 2, 1,
    0, 1, 2, 3, 2, 1,
    0, 1, 2, 3, 2, 1,
    4, 5, 4, 6,
};

const int GRAZE_POINTS = 100;  // points for each bullet that grazes the ship
// Points: each bonus ship is worth 1..6 times this, drawn at its launch.
const int BONUS_VALUE_STEP = 5000;

// Bonus-ship timing, in updates: 1200..2400 (19 to 38 s) at a level start,
// 600..1200 after each flight.
const int LEVEL_BONUS_DELAY = 1200;
const int FLIGHT_BONUS_DELAY = 600;

}  // namespace

GameDirector::GameDirector()
    : score(0), highScore(0), level(0), state(STATE_TITLE_INIT), grazeTotal(0), gameOverTimer(0),
      basicSystem(0), panel(0), ship(0), shot(0), convoy(0), bullets(0), bonusShip(0),
      background(0), title(0), marchStep(0), tickCount(0), bonusShipTimer(0)
{
}

GameDirector::~GameDirector()
{
    delete panel;
    delete ship;
    delete shot;
    delete convoy;
    delete bullets;
    delete bonusShip;
    delete background;
    delete title;
}

void GameDirector::setBasicSystem(BasicSystem* system)
{
    basicSystem = system;
}

void GameDirector::build()
{
    score = 0;
    highScore = 0;
    grazeTotal = 0;
    gameOverTimer = 0;
    state = STATE_TITLE_INIT;

    panel = new PanelManage;
    ship = new MyShipManage;
    shot = new MyShotManage;
    convoy = new ConvoyManage;
    bullets = new BulletManage;
    bonusShip = new BonusShipManage;
    background = new BackGroundManage;
    title = new TitleManage;

    SpriteRenderer* renderer = basicSystem->renderer;
    panel->setRenderer(renderer);
    ship->setRenderer(renderer);
    shot->setRenderer(renderer);
    convoy->setRenderer(renderer);
    bonusShip->setRenderer(renderer);
    background->setRenderer(renderer);
    title->setRenderer(renderer);

    BulletMaker* gun = new BulletMaker;
    gun->setTarget(ship);
    gun->setRenderer(renderer);
    gun->setBulletList(bullets);
    convoy->setBulletMaker(gun);

    newGame();
    startLevel();
}

bool GameDirector::tick()
{
    ++tickCount;
    switch (state) {
    case STATE_TITLE_INIT:
        title->setUp();
        state = STATE_TITLE;
        break;
    case STATE_TITLE:
        if (!title->tick(basicSystem->pressed())) {
            state = STATE_GAME_START;
        }
        if (title->startCueRaised()) {
            basicSystem->playEffect(EFFECT_START);
        }
        title->draw();
        break;
    case STATE_GAME_START:
        newGame();
        startLevel();
        // The seed depends on how long the title ran: every game differs.
        seedRandom(static_cast<unsigned int>(tickCount));
        state = STATE_PLAY;
        break;
    case STATE_PLAY:
        if (!playTick()) {
            state = STATE_GAME_OVER;
            gameOverTimer = GAME_OVER_TICKS;
        }
        break;
    case STATE_GAME_OVER:
        if (!gameOverTick()) {
            state = STATE_TITLE_INIT;
        }
        break;
    default:
        break;
    }
    return true;
}

void GameDirector::newGame()
{
    ship->reset();
    bonusShip->reset(0);
    level = 1;
    score = 0;
    grazeTotal = 0;
    // The panel shows the high score as it stood when this game began.
    panel->setHighScore(highScore);
    panel->setGameOver(false);
    background->reset();
    background->setTargetAlpha(0.0f);
}

void GameDirector::startLevel()
{
    convoy->startLevel(level);
    bonusShipTimer = LEVEL_BONUS_DELAY + randomRange(0, LEVEL_BONUS_DELAY);
    panel->setLevel(level);
    bullets->clear();
}

bool GameDirector::playTick()
{
    bool answer = true;

    // The background's target opacity follows the share of invaders gone.
    const int alive = convoy->aliveCount();
    background->setTargetAlpha(alive == INVADER_COUNT
                                   ? 0.0001f
                                   : static_cast<float>(INVADER_COUNT - alive) / static_cast<float>(INVADER_COUNT));
    background->update();

    // Laid out before this update's points arrive: the panel shows the
    // previous update's score.
    panel->setScore(score);
    panel->setGrazeCount(grazeTotal);
    panel->update();

    const unsigned int held = basicSystem->held();
    const unsigned int pressed = basicSystem->pressed();
    ship->update(held, pressed);
    if ((pressed & FIRE_BUTTONS) != 0 && shot->fire(*ship)) {
        basicSystem->playEffect(EFFECT_SHOT);
    }
    shot->update();

    if (convoy->march()) {
        basicSystem->playEffect(EFFECT_MARCH_1 + MARCH_SOUND_SEQUENCE[marchStep]);
        marchStep = (marchStep + 1) % MARCH_SOUND_STEPS;
    }

    const int points = convoy->hitByShot(*shot);
    if (points > 0) {
        basicSystem->playEffect(EFFECT_INVADER_HIT);
        score += points;
    }

    bullets->update();

    // The collide pass still runs when the invaders have reached the ship's
    // row, so grazes of this update count either way.
    const bool bulletHit = bullets->collide(*ship);
    if (bulletHit || convoy->reachedShipRow()) {
        basicSystem->stopMusic();
        basicSystem->playEffect(EFFECT_SHIP_HIT);
        answer = false;
    }

    const int grazes = bullets->grazeCount;
    if (grazes > 0) {
        basicSystem->playEffect(EFFECT_GRAZE);
        score += GRAZE_POINTS * grazes;
        grazeTotal += grazes;
    }

    bonusShipTick();

    // A cleared formation: every bullet in flight scores and is gone before
    // the field is drawn, and the next formation is laid out after it, so
    // that it shows from the next update on.
    const bool cleared = convoy->aliveCount() == 0;
    if (cleared) {
        score += CLEAR_BONUS_FACTOR * bullets->cancelAll();
        bullets->clear();
        ++level;
    }
    drawPlayField(true);
    if (cleared) {
        startLevel();
    }
    return answer;
}

void GameDirector::drawPlayField(bool withInvaders)
{
    // Painting order, back to front.
    background->draw();
    if (withInvaders) {
        convoy->draw();
    }
    shot->draw();
    ship->draw();
    bonusShip->draw();
    bullets->drawAll();
    panel->draw();
}

void GameDirector::bonusShipTick()
{
    if (bonusShip->isActive()) {
        if (!bonusShip->update()) {
            bonusShipTimer = FLIGHT_BONUS_DELAY + randomRange(0, FLIGHT_BONUS_DELAY);
            basicSystem->stopMusic();
        }
        if (bonusShip->hitBy(*shot)) {
            score += bonusShip->value;
            BulletMaker debris;
            debris.setRenderer(basicSystem->renderer);
            debris.setBulletList(bullets);
            debris.burst(BURST_BONUS_SHIP, bonusShip->x, bonusShip->y);
            basicSystem->stopMusic();
            basicSystem->playEffect(EFFECT_BONUS_SHIP_HIT);
            bonusShipTimer = FLIGHT_BONUS_DELAY + randomRange(0, FLIGHT_BONUS_DELAY);
        }
        return;
    }
    // The timer rests at 0 during a flight; the flight's end re-arms it.
    if (bonusShipTimer != 0) {
        --bonusShipTimer;
        return;
    }
    bonusShip->setValue(BONUS_VALUE_STEP * randomRange(1, 6));
    bonusShip->launch();
    basicSystem->playMusic(MUSIC_BONUS_SHIP);
}

bool GameDirector::gameOverTick()
{
    panel->setGameOver(true);
    panel->update();
    // The convoy is neither moved nor drawn: the invaders are gone from view.
    drawPlayField(false);
    --gameOverTimer;
    if (gameOverTimer != 0) {
        return true;
    }
    if (score > highScore) {
        highScore = score;
    }
    return false;
}
