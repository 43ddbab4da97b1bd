#ifndef ORVANDELLE_REPLAY_DRIVER_H
#define ORVANDELLE_REPLAY_DRIVER_H

#include <cstdint>
#include <string>

#include "GameShell.h"
#include "PadLayout.h"

class GameDirector;

// Runs the real game one update at a time with no window and no timing.
// Pad 0's held word is fed through the input module as joystick-0 button
// events of the given pad layout, which the input module is set to read:
// every layout gives the same trace for the words it can hold. The console's
// layout holds every bit; a desktop pad has no volume buttons. Bits above
// the pad's word (PAD_WORD_BITS) are ignored. The sound requests of each
// update are collected at the facade.
class ReplayDriver {
public:
    explicit ReplayDriver(const PadLayout& layout = CONSOLE_PADS);
    ~ReplayDriver();
    ReplayDriver(const ReplayDriver&) = delete;
    ReplayDriver& operator=(const ReplayDriver&) = delete;

    // Starts exactly as the game does, up to and including the host; without
    // helper threads, silent and without SDL's timer (GameShell::openServices).
    bool open(std::string& error, bool helperThreads = true);
    // One update with pad 0 holding `word`: button events, one poll, one tick.
    void step(std::uint32_t word);
    // The bits of `word` that the layout has no button for.
    std::uint32_t missingButtons(std::uint32_t word) const;
    // The update's trace line, without its line end.
    std::string traceLine(long tick) const;
    // The sound requests of the latest update, e.g. "e9","m1","s".
    const std::string& cues() const { return cueText; }

    GameShell shell;
    GameDirector* director() const;

private:
    static void recordCue(void* context, char kind, int number);
    const PadLayout& pads;
    std::uint32_t held;
    std::string cueText;
    bool opened;
};

#endif
