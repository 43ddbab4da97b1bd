/*
 * Each poll reads the pads, replaces pad 0's word while a replay lasts, then passes the resulting
 * word to an active recorder. One update count drives both replay and recording, so poll() must
 * run once per update. finish() comes last and closes the recording at that count.
 */
#include "InputTape.h"

#include "GameApp.h"
#include "GameDirector.h"
#include "Input.h"

namespace {

const unsigned int PAD_WORD_MASK = (1u << PAD_WORD_BITS) - 1;

}  // namespace

InputTape::InputTape()
    : scriptIndex(0), polled(0), lastReplayed(0), replayWord(0), previousWord(0),
      lastState(-1)
{
}

bool InputTape::loadReplay(const std::string& path, std::string& error)
{
    // Reading appends to the vector, so an earlier script's changes must go first.
    script.clear();
    if (!InputScript::read(path, script, error)) {
        return false;
    }
    scriptIndex = 0;
    lastReplayed = script.empty() ? 0 : script[script.size() - 1].tick;
    return true;
}

bool InputTape::startRecording(const char* path, const char* layout)
{
    return recorder.open(path, layout);
}

void InputTape::poll()
{
    // The poll goes on from the player's own buttons.
    inputRestore(0);
    inputPoll();
    ++polled;
    // A word holds until the next change: with lines "3 0x1" and "5 0x0", updates 1-2 read 0, 3-4
    // read 1, 5 reads 0.
    if (polled <= lastReplayed) {
        if (scriptIndex < script.size() && script[scriptIndex].tick == polled) {
            // Bits above the pad's word name no button: the trace tool
            // passes them over too.
            replayWord = script[scriptIndex].word & PAD_WORD_MASK;
            ++scriptIndex;
        }
        inputOverride(0, replayWord, previousWord);
        previousWord = replayWord;
    }
    if (recorder.recording()) {
        recorder.note(polled, inputHeld(0));
    }
}

void InputTape::afterTick(const GameApp* host)
{
    if (!recorder.recording() || host == 0) {
        return;
    }
    const int state = host->director->state;
    // Flushes once on entering game over, not at every update spent there.
    if (state != lastState) {
        lastState = state;
        if (state == STATE_GAME_OVER) {
            recorder.flush();
        }
    }
}

void InputTape::finish()
{
    recorder.close(polled);
}
