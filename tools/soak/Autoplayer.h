#ifndef ORVANDELLE_AUTOPLAYER_H
#define ORVANDELLE_AUTOPLAYER_H

#include <cstdint>
#include <vector>

class GameDirector;

// Plays the game from its state, one update at a time, well enough to clear
// level after level: it starts a game from the title, and in play it keeps
// the ship on a path no bullet in flight will cross for the next
// PLAN_UPDATES updates (predicted with the game's own motion step), walking
// toward where the nearest bottom invader will be when a shot gets there,
// and fires when under it. It needs no lookahead copy of the game, so it is
// cheap enough to run beside the game for hundreds of thousands of updates.
class Autoplayer {
public:
    // From this level on it stops dodging and firing, so that the game ends
    // and a new one starts; 0 never.
    explicit Autoplayer(int retireLevel) : retireAtLevel(retireLevel) {}

    // Pad 0's word for the next update.
    std::uint32_t nextWord(const GameDirector& game);

private:
    std::uint32_t playWord(const GameDirector& game);
    // Marks danger[t][p]: a bullet may meet the ship at position p after
    // t + 1 updates; `margin` widens every hit circle (logical units).
    void markDanger(const GameDirector& game, float margin);
    // The move (-1, 0, 1) whose path stays clear longest, preferring the
    // side of `goal`; `clear` is set when some path stays clear to the end.
    int chooseMove(int from, int goal, bool& clear) const;
    int aimPosition(const GameDirector& game) const;

    int retireAtLevel;
    std::uint32_t lastWord = 0;
    std::vector<unsigned char> danger;
};

#endif
