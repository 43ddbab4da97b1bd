#ifndef ORVANDELLE_INPUT_TAPE_H
#define ORVANDELLE_INPUT_TAPE_H

#include <string>
#include <vector>

#include "InputRecorder.h"
#include "InputScript.h"

struct GameApp;

// Pad 0's input between the player and the game, update by update: plays an
// input script back (--replay) in place of the player's buttons until its
// last line's update, after which the player's own reach the game; and
// records what the game read (--record). Updates are counted as the replay
// tool counts them, one per poll from start-up, so the frame loop's catch-up
// changes nothing in either file: the scripts hold updates, not frames.
class InputTape {
public:
    InputTape();

    // Reads the script to play back; false with `error` naming the file and
    // the line when it is no script.
    bool loadReplay(const std::string& path, std::string& error);
    // Starts recording into `path`; false when it cannot be created, errno
    // saying why.
    bool startRecording(const char* path, const char* layout);

    // In place of inputPoll, before every update: polls, then puts the
    // script's word in for pad 0 while the replay lasts, and records the
    // word the game is about to read.
    void poll();
    // After every update: a game over puts the recording so far in its file.
    void afterTick(const GameApp* host);
    // At the end of the session: the recording's last line and the file's
    // close.
    void finish();
    // Whether finish() saved a whole recording.
    bool recorded() const { return recorder.saved(); }

    long updates() const { return polled; }
    bool replaying() const { return polled < lastReplayed; }

private:
    InputRecorder recorder;
    std::vector<ScriptChange> script;
    std::size_t scriptIndex;
    // Updates polled so far; the update under way when one is.
    long polled;
    // The replay's last update: the player's buttons count after it.
    long lastReplayed;
    unsigned int replayWord;
    unsigned int previousWord;
    int lastState;
};

#endif
