/*
 * Compares the game's state on either side of one update and reports the first broken rule as a
 * sentence, with an empty string meaning that all held. The snapshot of state, level and invaders
 * has to be taken right before the update, and the checks run right after it with that same
 * update's cues. The checks cover the links of the bullet list, the sprite records against what
 * should have been drawn, the score, the invaders hit and the hiding of a held shot. The score is
 * the one value carried from one round of checks to the next, so updates should be checked in
 * sequence.
 */
#include "SoakChecks.h"

#include <cstdlib>
#include <vector>

#include "BulletMaker.h"
#include "BulletManage.h"
#include "GameDirector.h"
#include "MyShotManage.h"
#include "PanelManage.h"
#include "SheetRect.h"
#include "SpriteItem.h"
#include "SpriteRenderer.h"

namespace {

// Whether a record shows `item` as its draw fills it in.
bool recordShows(const SpriteEntry& e, const SpriteItem& item)
{
    // Halving truncates before the centring offset is taken, and the offset truncates by itself: a
    // centred item at x 101 with width 15 gives 50 - 7 = 43. Another order of rounding could be a
    // pixel off and report a false mismatch.
    int x = static_cast<int>(item.x) / 2;
    int y = static_cast<int>(item.y) / 2;
    if (item.centred == 1) {
        x -= item.width / 2;
        y -= item.height / 2;
    }
    return e.inUse == 1 && e.x == x && e.y == y && e.width == item.width && e.height == item.height &&
           e.srcX == item.srcX && e.srcY == item.srcY;
}

}  // namespace

void SoakChecks::before(const GameDirector& game)
{
    stateBefore = game.state;
    levelBefore = game.level;
    for (int i = 0; i < INVADER_COUNT; ++i) {
        const EnemyObject& invader = game.convoy->invaders[i];
        // An invader that is alive but already dying is neither removed nor hittable, so
        // checkInvaders neither rejects it nor counts it as a new hit.
        removedBefore[i] = invader.alive == 0;
        hittableBefore[i] = invader.alive == 1 && invader.dying == 0;
    }
}

std::string SoakChecks::after(const GameDirector& game, const SpriteRenderer& renderer, const std::string& cues)
{
    // The braced list runs all five checks before the loop looks at a result, so checkScore
    // updates its remembered score even when an earlier check has failed. The order decides which
    // failure is reported.
    for (const std::string& failure : {checkList(game), checkRecords(game, renderer), checkScore(game),
                                       checkInvaders(game, cues), checkHeldShot(game, renderer)}) {
        if (!failure.empty()) {
            return failure;
        }
    }
    return "";
}

std::string SoakChecks::checkList(const GameDirector& game) const
{
    const BulletManage& list = *game.bullets;
    if (list.count < 0 || list.count > BULLET_CAPACITY) {
        return "the bullet list counts " + std::to_string(list.count) + " members";
    }
    if (list.head != nullptr && list.head->prev != nullptr) {
        return "the bullet list's head has a predecessor";
    }
    int walked = 0;
    const BulletBase* previous = nullptr;
    for (const BulletBase* m = list.head; m != nullptr; m = m->next) {
        // This also catches a list that loops back, because a member reached a second time still
        // names its first predecessor.
        if (m->prev != previous) {
            return "member " + std::to_string(walked) + "'s prev is not the member before it";
        }
        previous = m;
        if (++walked > BULLET_CAPACITY) {
            return "the bullet list runs past " + std::to_string(BULLET_CAPACITY) + " members";
        }
    }
    // For an empty list previous is still null, so the tail must be null too.
    if (previous != list.tail) {
        return "the bullet list's tail is not its last member";
    }
    if (walked != list.count) {
        return "the bullet list counts " + std::to_string(list.count) + " but links " + std::to_string(walked);
    }
    return "";
}

std::string SoakChecks::checkRecords(const GameDirector& game, const SpriteRenderer& renderer) const
{
    const int claimed = renderer.claimCount;
    if (claimed < 0 || claimed > RENDERER_ENTRIES) {
        return "the renderer claims " + std::to_string(claimed) + " records";
    }
    for (int i = 0; i < RENDERER_ENTRIES; ++i) {
        // Records in use must form an unbroken run from 0: with 3 claims, records 0 to 2 are in
        // use and no later one is.
        if ((renderer.entries[i]->inUse == 1) != (i < claimed)) {
            return "record " + std::to_string(i) + " is in use against the claim count " + std::to_string(claimed);
        }
    }
    if (stateBefore != STATE_PLAY && stateBefore != STATE_GAME_OVER) {
        return "";
    }
    // An update of play or of game over ends by drawing the bullet list (at most 800
    // members) and then the panel: the last claims show exactly those.
    std::vector<const SpriteItem*> tail;
    int drawn = 0;
    // Hidden members count toward the cap as well, though they claim no record.
    for (const BulletBase* m = game.bullets->head; m != nullptr && drawn < BULLET_CAPACITY; m = m->next) {
        ++drawn;
        if (m->visible == 1) {
            tail.push_back(m);
        }
    }
    for (const SpriteItem& item : game.panel->items) {
        if (item.visible == 1) {
            tail.push_back(&item);
        }
    }
    const int count = static_cast<int>(tail.size());
    if (claimed == RENDERER_ENTRIES) {
        // Past the table's end every claim shares the last record: it shows
        // the latest.
        if (count > 0 && !recordShows(*renderer.entries[RENDERER_ENTRIES - 1], *tail.back())) {
            return "the shared last record does not show the latest claim";
        }
        return "";
    }
    if (claimed < count) {
        return std::to_string(claimed) + " records for " + std::to_string(count) + " bullets and panel pictures";
    }
    // With 10 claims and 3 expected pictures, records 7, 8 and 9 are compared with tail[0] to
    // tail[2].
    for (int i = 0; i < count; ++i) {
        if (!recordShows(*renderer.entries[claimed - count + i], *tail[i])) {
            return "record " + std::to_string(claimed - count + i) + " does not show what was drawn " +
                   std::to_string(count - i) + " claims before the end";
        }
    }
    return "";
}

std::string SoakChecks::checkScore(const GameDirector& game)
{
    const bool inGame = game.state == STATE_PLAY || game.state == STATE_GAME_OVER;
    if (!inGame) {
        // -1 means there is no score to compare with, so the next game may start lower than the
        // last one ended.
        scoreInGame = -1;
        return "";
    }
    const bool sameGame = stateBefore == STATE_PLAY || stateBefore == STATE_GAME_OVER;
    if (sameGame && scoreInGame >= 0 && game.score < scoreInGame) {
        return "the score fell from " + std::to_string(scoreInGame) + " to " + std::to_string(game.score);
    }
    scoreInGame = game.score;
    return "";
}

std::string SoakChecks::checkInvaders(const GameDirector& game, const std::string& cues) const
{
    if (stateBefore != STATE_PLAY || game.level != levelBefore) {
        // Outside play, or a new formation laid out.
        return "";
    }
    int hits = 0;
    for (int i = 0; i < INVADER_COUNT; ++i) {
        // A dying value of 1 is taken as the mark of a hit made in this very update; other values
        // are passed over.
        if (game.convoy->invaders[i].dying != 1) {
            continue;
        }
        if (removedBefore[i]) {
            return "invader " + std::to_string(i) + " was hit after it had been removed";
        }
        hits += hittableBefore[i] ? 1 : 0;
    }
    const bool cued = cues.find("\"e11\"") != std::string::npos;
    // Two new hits in one update fail even with the cue, as does a cue without a hit.
    if (hits != (cued ? 1 : 0)) {
        return std::to_string(hits) + " invaders newly hit in an update " +
               (cued ? "that played the hit once" : "that played no hit");
    }
    return "";
}

std::string SoakChecks::checkHeldShot(const GameDirector& game, const SpriteRenderer& renderer) const
{
    const MyShotManage& shot = *game.shot;
    if (shot.hitHold <= 0) {
        return "";
    }
    if (shot.visible != 0) {
        return "the held shot is visible";
    }
    // The flag alone doesn't prove that nothing was drawn, so every claimed record is searched for
    // the shot's sheet rectangle, wherever on screen it lies.
    for (int i = 0; i < renderer.claimCount; ++i) {
        const SpriteEntry& e = *renderer.entries[i];
        const SheetRect& picture = SHEET_RECTS[SHEET_SHOT];
        if (e.srcX == picture.x && e.srcY == picture.y && e.width == picture.w && e.height == picture.h) {
            return "the held shot is drawn, record " + std::to_string(i);
        }
    }
    return "";
}
