#include "Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "BulletBase.h"
#include "BulletMaker.h"
#include "BulletManage.h"
#include "ConvoyManage.h"
#include "GameDirector.h"
#include "Input.h"
#include "MyShipManage.h"
#include "MyShotManage.h"
#include "TitleManage.h"

namespace {

// Updates looked ahead: the fastest bullet (5 units per update) crosses
// the 240 units above the ship in that time.
const int PLAN_UPDATES = 48;
// Ship positions: every SHIP_SPEED units from the left limit to the right.
const int POSITIONS = static_cast<int>((SHIP_RIGHT_LIMIT - SHIP_LEFT_LIMIT) / SHIP_SPEED) + 1;
// Extra room kept around every bullet, when a path with it exists.
const float SAFE_MARGIN = 4.0f;

int positionOf(float x)
{
    const int p = static_cast<int>(std::lround((x - SHIP_LEFT_LIMIT) / SHIP_SPEED));
    return std::min(std::max(p, 0), POSITIONS - 1);
}

// Updates the shot needs to climb `distance` units, as MyShotManage flies it.
int climbUpdates(float distance)
{
    float speed = SHOT_START_SPEED;
    float climbed = 0.0f;
    int updates = 0;
    while (climbed < distance && updates < 200) {
        climbed += speed;
        speed = std::min(speed + SHOT_ACCELERATION, SHOT_SPEED_LIMIT);
        ++updates;
    }
    return updates;
}

}  // namespace

std::uint32_t Autoplayer::nextWord(const GameDirector& game)
{
    std::uint32_t word = 0;
    if (game.state == STATE_TITLE) {
        // A new press on every other update until the title takes it.
        word = (lastWord & BUTTON_A) == 0 && game.title->phase == TITLE_PHASE_WAITING ? BUTTON_A : 0;
    } else if (game.state == STATE_PLAY && (retireAtLevel == 0 || game.level < retireAtLevel)) {
        word = playWord(game);
    }
    lastWord = word;
    return word;
}

void Autoplayer::markDanger(const GameDirector& game, float margin)
{
    danger.assign(static_cast<size_t>(PLAN_UPDATES) * POSITIONS, 0);
    const float shipY = game.ship->y;
    const float reach = SHIP_HIT_RADIUS + margin;
    for (const BulletBase* m = game.bullets->head; m != nullptr; m = m->next) {
        if (m->hitEnabled == 0) {
            continue;
        }
        // A copy flies on exactly as the member will, behaviour aside.
        BulletBase copy = *m;
        for (int t = 0; t < PLAN_UPDATES; ++t) {
            if (!copy.move()) {
                break;
            }
            const float r = copy.hitRadius + reach;
            if (std::fabs(copy.y - shipY) > r) {
                continue;
            }
            const int low = std::max(0, static_cast<int>(std::ceil((copy.x - r - SHIP_LEFT_LIMIT) / SHIP_SPEED)));
            const int high =
                std::min(POSITIONS - 1, static_cast<int>(std::floor((copy.x + r - SHIP_LEFT_LIMIT) / SHIP_SPEED)));
            for (int p = low; p <= high; ++p) {
                danger[static_cast<size_t>(t) * POSITIONS + p] = 1;
            }
        }
    }
}

int Autoplayer::chooseMove(int from, int goal, bool& clear) const
{
    // depth[p]: how many updates a path from p at update t stays clear,
    // counted backward from the horizon.
    std::vector<int> depth(POSITIONS, 0);
    std::vector<int> next(POSITIONS, 0);
    for (int t = PLAN_UPDATES - 1; t >= 0; --t) {
        for (int p = 0; p < POSITIONS; ++p) {
            if (danger[static_cast<size_t>(t) * POSITIONS + p] != 0) {
                next[p] = 0;
                continue;
            }
            int best = 0;
            for (int step = -1; step <= 1; ++step) {
                const int q = std::min(std::max(p + step, 0), POSITIONS - 1);
                best = std::max(best, depth[q]);
            }
            next[p] = 1 + best;
        }
        depth.swap(next);
    }
    const int toward = goal > from ? 1 : (goal < from ? -1 : 0);
    int bestMove = 0;
    int bestDepth = -1;
    // Toward the goal first, then standing, then away.
    for (const int move : {toward, 0, -toward, 1, -1}) {
        const int p = std::min(std::max(from + move, 0), POSITIONS - 1);
        if (depth[p] > bestDepth) {
            bestDepth = depth[p];
            bestMove = move;
        }
    }
    clear = bestDepth == PLAN_UPDATES;
    return bestMove;
}

int Autoplayer::aimPosition(const GameDirector& game) const
{
    const ConvoyManage& convoy = *game.convoy;
    const float shipX = game.ship->x;
    const float shotStartY = game.ship->y - SHOT_START_ABOVE_SHIP;
    int living = 0;
    for (const EnemyObject& invader : convoy.invaders) {
        living += invader.alive == 1 ? 1 : 0;
    }
    // The shot takes the lowest invader of a column: aim at those, where
    // they will be when the shot reaches them.
    float bestX = shipX;
    float bestDistance = 1e9f;
    for (int column = 0; column < CONVOY_COLUMNS; ++column) {
        for (int row = 0; row < CONVOY_ROWS; ++row) {
            const EnemyObject& invader = convoy.invaders[CONVOY_COLUMNS * row + column];
            if (invader.alive != 1) {
                continue;
            }
            if (invader.dying == 0) {
                float x = invader.x;
                const int updates = climbUpdates(shotStartY - invader.y);
                if (convoy.marchDirection == MARCH_RIGHT || convoy.marchDirection == MARCH_LEFT) {
                    const float drift = MARCH_STEP_X * static_cast<float>(updates) / static_cast<float>(living + 1);
                    x += convoy.marchDirection == MARCH_RIGHT ? drift : -drift;
                }
                x = std::min(std::max(x, SHIP_LEFT_LIMIT), SHIP_RIGHT_LIMIT);
                if (std::fabs(x - shipX) < bestDistance) {
                    bestDistance = std::fabs(x - shipX);
                    bestX = x;
                }
            }
            break;
        }
    }
    return positionOf(bestX);
}

std::uint32_t Autoplayer::playWord(const GameDirector& game)
{
    const int from = positionOf(game.ship->x);
    const int goal = aimPosition(game);
    bool clear = false;
    markDanger(game, SAFE_MARGIN);
    int move = chooseMove(from, goal, clear);
    if (!clear) {
        // No roomy path: take the exact circles.
        markDanger(game, 0.0f);
        move = chooseMove(from, goal, clear);
    }
    std::uint32_t word = move < 0 ? BUTTON_LEFT : (move > 0 ? BUTTON_RIGHT : 0);
    const bool underGoal = std::abs(goal - from) <= 1;
    if (underGoal && game.shot->inFlight == 0 && (lastWord & BUTTON_A) == 0) {
        word |= BUTTON_A;
    }
    return word;
}
