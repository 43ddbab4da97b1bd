// Recording and replaying a session's input (InputTape): a session run
// through the real frame loop, with presents slow enough that frames catch
// up several updates at once and hit the cap on updates per frame, records
// a script that the trace tool plays back to the same game, update for
// update; the same loop plays a script back in place of the player's keys
// and hands the pad back at its end; the game refuses a replay that is no
// script before it opens a window; a recording that cannot be written says
// so once and the game goes on.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "BasicSystem.h"
#include "FrameLoop.h"
#include "GameApp.h"
#include "GameDirector.h"
#include "Input.h"
#include "InputRecorder.h"
#include "InputScript.h"
#include "InputTape.h"
#include "ReplayDriver.h"
#include "SoundBank.h"
#include "TestSupport.h"
#include "TraceRun.h"

namespace {

// The keys a player holds for the bits of pad 0's word.
struct KeyBit {
    unsigned int bit;
    SDLKey key;
};
const KeyBit KEYS[] = {
    {BUTTON_UP, SDLK_UP}, {BUTTON_DOWN, SDLK_DOWN}, {BUTTON_LEFT, SDLK_LEFT}, {BUTTON_RIGHT, SDLK_RIGHT},
    {BUTTON_A, SDLK_z},   {BUTTON_B, SDLK_x},       {BUTTON_X, SDLK_c},       {BUTTON_Y, SDLK_v},
};

void pushKeys(unsigned int before, unsigned int after)
{
    for (const KeyBit& k : KEYS) {
        if ((before & k.bit) == (after & k.bit)) {
            continue;
        }
        SDL_Event event;
        std::memset(&event, 0, sizeof event);
        event.type = (after & k.bit) != 0 ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.type = event.type;
        event.key.keysym.sym = k.key;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
}

// A trace line without its sound requests: the session below collects
// none (its cue list is the trace tool's bookkeeping), the tool lists them.
std::string withoutCues(const std::string& line)
{
    static const std::regex CUES("\"cues\":\\[[^\\]]*\\],");
    return std::regex_replace(line, CUES, "");
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        lines.push_back(withoutCues(text.substr(begin, end - begin)));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The game started as the trace tool starts it, run by the real frame loop
// on a fake clock. The player presses keys at the start of each frame, as
// a real player's key events reach the game at the frame's first poll; a
// present takes the next of `presentMs` in turn.
struct LoopSession {
    explicit LoopSession(std::vector<unsigned int> presentTimes) : presentMs(std::move(presentTimes))
    {
        std::string error;
        opened = driver.open(error, false);
        EXPECT_TRUE(opened) << error;
        if (opened) {
            driver.shell.host->facade->cueListener = nullptr;
        }
    }

    // Runs frames until at least `updates` updates have run.
    void run(long updates)
    {
        FrameServices s;
        s.context = this;
        s.now = [](void* c) { return self(c).clock; };
        s.sleep = [](void* c, unsigned int ms) { self(c).clock += ms; };
        s.poll = [](void* c) {
            LoopSession& session = self(c);
            if (session.frameUpdates == 0) {
                const unsigned int word = session.playerWord();
                pushKeys(session.keysHeld, word);
                session.keysHeld = word;
            }
            session.tape.poll();
        };
        s.quitRequested = [](void*) { return false; };
        s.tick = [](void* c) {
            LoopSession& session = self(c);
            GameApp* host = session.driver.shell.host;
            const bool goOn = GameApp::tick(host);
            session.tape.afterTick(host);
            session.lines.push_back(withoutCues(session.driver.traceLine(session.tape.updates())));
            session.bestScore = std::max(session.bestScore, host->director->score);
            ++session.frameUpdates;
            ++session.clock;
            return goOn;
        };
        s.present = [](void* c) {
            LoopSession& session = self(c);
            session.mostInFrame = std::max(session.mostInFrame, session.frameUpdates);
            session.frameUpdates = 0;
            session.clock += session.presentMs[session.presents++ % session.presentMs.size()];
        };
        FrameLoop loop(s);
        loop.start();
        while (tape.updates() < updates) {
            loop.runFrame();
        }
    }

    // The player's keys now: the word a script holds at the update the
    // clock has reached, one update per TICK_MS.
    unsigned int playerWord() const
    {
        const long update = static_cast<long>(clock / TICK_MS) + 1;
        unsigned int word = 0;
        for (const ScriptChange& change : player) {
            if (change.tick > update) {
                break;
            }
            word = change.word;
        }
        return word;
    }

    static LoopSession& self(void* c) { return *static_cast<LoopSession*>(c); }

    ReplayDriver driver;
    InputTape tape;
    bool opened = false;
    std::vector<ScriptChange> player;
    std::vector<unsigned int> presentMs;
    unsigned int clock = 0;
    unsigned int keysHeld = 0;
    int presents = 0;
    int frameUpdates = 0;
    int mostInFrame = 0;
    int bestScore = 0;
    std::vector<std::string> lines;  // trace line of update n at n - 1
};

}  // namespace

TEST(InputTape, RecordingThroughCatchUpReplaysHeadlessUpdateForUpdate)
{
    ScratchDir dir;
    writeStandInTextures();
    // Mostly slow frames, and now and then a stall past the cap.
    LoopSession session({5, 40, 70, 23, 700});
    ASSERT_TRUE(session.opened);
    // Start a game, then sweep left and right firing. Each press lasts
    // 20 updates or more: a shorter one may fall between two frames.
    session.player = {{100, BUTTON_A}, {140, 0}};
    for (long k = 0; k < 60; ++k) {
        const unsigned int move = k % 6 < 3 ? BUTTON_LEFT : BUTTON_RIGHT;
        session.player.push_back({200 + 40 * k, move | BUTTON_A});
        session.player.push_back({220 + 40 * k, move});
    }
    ASSERT_TRUE(session.tape.startRecording("session.script", "console"));
    session.run(session.player.back().tick + 100);
    session.tape.finish();
    // The loop did catch up, and a stall did meet the cap; and the player
    // got into a game and scored, so that the traces below show a game.
    EXPECT_EQ(session.mostInFrame, MAX_FRAME_UPDATES);
    EXPECT_GT(session.bestScore, 0);

    const std::string script = slurp("session.script");
    EXPECT_EQ(script.rfind("# orvandelle ", 0), 0u) << script.substr(0, 80);
    // A line for each change only, and a last one for the session's end.
    std::vector<ScriptChange> changes;
    std::string error;
    ASSERT_TRUE(InputScript::read("session.script", changes, error)) << error;
    ASSERT_GE(changes.size(), 2u);
    unsigned int before = 0;
    for (std::size_t i = 0; i + 1 < changes.size(); ++i) {
        EXPECT_NE(changes[i].word, before) << "update " << changes[i].tick << " changes nothing";
        before = changes[i].word;
    }
    EXPECT_EQ(changes.back().tick, session.tape.updates());
    const ToolRun run = runTool("session.script");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> replayed = linesOf(run.out);
    // The script's last line names the session's last update: the tool runs
    // exactly as long.
    ASSERT_EQ(replayed.size(), session.lines.size());
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        ASSERT_EQ(replayed[i], session.lines[i]) << "update " << i + 1;
    }
}

TEST(InputTape, ReplayIgnoresThePlayerThenHandsThePadBack)
{
    ScratchDir dir;
    writeStandInTextures();
    // Presses held for many updates, which count once each: the start, the
    // volume down twice, fire while moving.
    dir.write("replay.script",
              "# a replay\n100 0x10\n130 0\n150 0x2000\n170 0\n175 0x2000\n180 0\n"
              "200 0x18\n240 0x08\n260 0x14\n300 0x04\n340 0x0\n400 0\n");
    const long last = 400;
    const ToolRun run = runTool("replay.script");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> expected = linesOf(run.out);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(last));

    LoopSession session({9, 55, 600});
    ASSERT_TRUE(session.opened);
    // The player holds right and fire all through the replay, and lets go of
    // fire after it.
    session.player = {{1, BUTTON_RIGHT | BUTTON_A}, {last + 200, BUTTON_RIGHT}};
    std::string error;
    ASSERT_TRUE(session.tape.loadReplay("replay.script", error)) << error;
    session.run(last);
    ASSERT_GE(session.lines.size(), static_cast<std::size_t>(last));
    for (long i = 0; i < last; ++i) {
        ASSERT_EQ(session.lines[i], expected[i]) << "update " << i + 1;
    }
    // Two presses of volume down, each held for updates.
    const std::string volume = "\"vol\":" + std::to_string(SOUND_INITIAL_VOLUME - 2 * VOLUME_STEP) + ",";
    EXPECT_NE(expected.back().find(volume), std::string::npos) << expected.back();

    // After the script's last update the player's own keys count, held
    // since long before; and their release is seen.
    session.run(last + 1);
    EXPECT_FALSE(session.tape.replaying());
    EXPECT_EQ(inputHeld(0), BUTTON_RIGHT | BUTTON_A);
    session.run(static_cast<long>(session.lines.size()) + 400);
    EXPECT_EQ(inputHeld(0), BUTTON_RIGHT);
}

TEST(InputTape, TheGameRefusesAReplayThatIsNoScriptBeforeAnyWindow)
{
    ScratchDir dir;
    dir.write("words.script", "10 0x10\n20 fire\n");
    dir.write("backwards.script", "# header\n20 0x10\n10 0\n");
    dir.write("long.script", "10 0x10\n" + std::string(SCRIPT_LINE_MAX + 1, '1') + "\n");
    ASSERT_EQ(mkdir("folder.script", 0700), 0);
    struct Case {
        const char* file;
        const char* said;  // what the one line says after "orvandelle: "
    };
    const Case cases[] = {
        {"words.script", "words.script:2: "},
        {"backwards.script", "backwards.script:3: "},
        {"long.script", "long.script:2: "},
        {"folder.script", "folder.script: cannot read the script: Is a directory"},
        {"missing.script", "missing.script: cannot read the script: No such file or directory"},
    };
    for (const Case& c : cases) {
        // Were the file not refused at once, the game would play on SDL's
        // dummy screen until `timeout` ended it (status 124).
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 ") +
                                    ORV_GAME_PROGRAM + " --replay " + c.file + " >game.out 2>game.err";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << c.file;
        EXPECT_EQ(WEXITSTATUS(raw), 2) << c.file;
        const std::string said = slurp("game.err");
        EXPECT_EQ(said.rfind(std::string("orvandelle: ") + c.said, 0), 0u) << said;
        EXPECT_EQ(lineCount(said), 1u) << said;
    }
}

TEST(InputTape, TheGameCutsALongFileNameInItsMessages)
{
    ScratchDir dir;
    const std::string name(100000, 'n');
    const std::string arguments[] = {"--replay " + name, "--record " + name, name};
    for (const std::string& a : arguments) {
        SCOPED_TRACE(a.substr(0, 40));
        const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 ") +
                                    ORV_GAME_PROGRAM + " " + a + " >game.out 2>game.err";
        const int raw = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 2);
        const std::string said = slurp("game.err");
        EXPECT_EQ(lineCount(said), 1u) << said.substr(0, 400);
        EXPECT_LT(said.size(), 400u) << said.substr(0, 400);
        EXPECT_NE(said.find(std::string(200, 'n') + "..."), std::string::npos) << said.substr(0, 400);
    }
}

TEST(InputTape, AKilledRecordingEndsWithAWholeLine)
{
    ScratchDir dir;
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open("long.script", "console"));
    // Far more changes than any buffer holds, and no flush: what the file
    // holds now is what a killed game would leave.
    const long updates = 5000;
    for (long update = 1; update <= updates; ++update) {
        recorder.note(update, static_cast<unsigned int>(update % 2 == 0 ? BUTTON_A : BUTTON_LEFT));
    }
    const std::string kept = slurp("long.script");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), '\n');
    std::vector<ScriptChange> changes;
    std::string error;
    EXPECT_TRUE(InputScript::read("long.script", changes, error)) << error;
    EXPECT_GT(changes.size(), 0u);
    // At the end the file holds every change.
    recorder.close(updates);
    changes.clear();
    ASSERT_TRUE(InputScript::read("long.script", changes, error)) << error;
    EXPECT_EQ(changes.size(), static_cast<std::size_t>(updates));
}

TEST(InputTape, AFailedWriteIsSaidOnceAndRecordingStops)
{
    InputRecorder recorder;
    // Every write to /dev/full fails for want of space (the file opens).
    testing::internal::CaptureStderr();
    const bool opened = recorder.open("/dev/full", "console");
    for (long update = 1; update <= 20; ++update) {
        recorder.note(update, static_cast<unsigned int>(update % 3));
        if (update % 5 == 0) {
            recorder.flush();
        }
    }
    recorder.close(30);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(opened);
    EXPECT_EQ(lineCount(said), 1u) << said;
    EXPECT_NE(said.find("/dev/full"), std::string::npos) << said;
    EXPECT_FALSE(recorder.recording());
}
