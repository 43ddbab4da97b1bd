#ifndef ORVANDELLE_SOAK_CHECKS_H
#define ORVANDELLE_SOAK_CHECKS_H

#include <string>

#include "ConvoyManage.h"

class GameDirector;
struct SpriteRenderer;

// What must hold after every update, whatever the play: the bullet list's
// links and count, the table of draw records, the score within a game, no
// removed invader hit, the held shot never drawn.
class SoakChecks {
public:
    // Before the update: what the checks compare with.
    void before(const GameDirector& game);
    // After it: "" when all holds, else what did not. `cues` are the
    // update's sound requests ("e11" for an invader hit).
    std::string after(const GameDirector& game, const SpriteRenderer& renderer, const std::string& cues);

private:
    std::string checkList(const GameDirector& game) const;
    std::string checkRecords(const GameDirector& game, const SpriteRenderer& renderer) const;
    std::string checkScore(const GameDirector& game);
    std::string checkInvaders(const GameDirector& game, const std::string& cues) const;
    std::string checkHeldShot(const GameDirector& game, const SpriteRenderer& renderer) const;

    int stateBefore = -1;
    int levelBefore = 0;
    bool removedBefore[INVADER_COUNT] = {};
    bool hittableBefore[INVADER_COUNT] = {};
    int scoreInGame = -1;  // -1 outside a game
};

#endif
