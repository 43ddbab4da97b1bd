// A recording in hostile surroundings: a file that fills up part way through
// a write, a pipe whose reader goes away, a game ended by a closed terminal,
// and a game killed outright. What reaches the file is whole lines only,
// every one of them right, and the game plays on or ends as asked. Every
// wait polls to a generous deadline; nothing here measures time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "InputRecorder.h"
#include "InputScript.h"
#include "PadButtons.h"
#include "TestSupport.h"
#include "TraceRun.h"

namespace {

// The file size limit for the calling process, taken back when it goes:
// a write past it stops short at the limit, as on a full disk, and the next
// one fails (EFBIG, with SIGXFSZ ignored).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        signalBefore = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, signalBefore);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    void (*signalBefore)(int) = SIG_DFL;
};

// Standard error into a pipe while the object lives: a pipe is no file, so
// a file size limit does not cut what is said (gtest's capture writes a
// file). What is said must fit the pipe's buffer, 64 KB.
class StderrPipe {
public:
    StderrPipe()
    {
        EXPECT_EQ(pipe(ends), 0);
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        dup2(ends[1], STDERR_FILENO);
        close(ends[1]);
    }
    // Puts standard error back and answers what was said.
    std::string said()
    {
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::string text;
        char bytes[4096];
        for (ssize_t count; (count = read(ends[0], bytes, sizeof bytes)) > 0;) {
            text.append(bytes, static_cast<std::size_t>(count));
        }
        close(ends[0]);
        return text;
    }

private:
    int ends[2] = {-1, -1};
    int saved = -1;
};

// The changes the file holds, read as a replay reads them; fails the test
// when it is no script.
std::vector<ScriptChange> changesIn(const std::string& path)
{
    std::vector<ScriptChange> changes;
    std::string error;
    EXPECT_TRUE(InputScript::read(path, changes, error)) << error;
    return changes;
}

// The word noted for update u below: a new one every update.
unsigned int wordAt(long update)
{
    return static_cast<unsigned int>(update % 2 == 0 ? BUTTON_A | BUTTON_RIGHT : BUTTON_LEFT);
}

}  // namespace

TEST(RecordingSurvival, AFileThatFillsUpKeepsOnlyWholeRightLines)
{
    // The limit falls in the header, on a line's end, and inside lines of
    // every length ("9 0x0011", "10 0x0018", "100 0x0011").
    const rlim_t limits[] = {40, 90, 91, 95, 100, 121, 200, 1000, 1499, 4097, 5000};
    for (const rlim_t limit : limits) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        ScratchDir dir;
        InputRecorder recorder;
        StderrPipe stderrPipe;
        {
            FileSizeLimit full(limit);
            ASSERT_TRUE(recorder.open("full.script", "console"));
            for (long update = 1; update <= 2000; ++update) {
                recorder.note(update, wordAt(update));
            }
            recorder.close(2000);
        }
        const std::string said = stderrPipe.said();
        EXPECT_EQ(lineCount(said), 1u) << said;
        EXPECT_NE(said.find("full.script"), std::string::npos) << said;
        EXPECT_FALSE(recorder.saved());

        const std::string kept = slurp("full.script");
        EXPECT_LE(kept.size(), limit);
        if (kept.empty()) {
            continue;
        }
        EXPECT_EQ(kept.back(), '\n') << kept.substr(kept.size() > 40 ? kept.size() - 40 : 0);
        // Every line there is the one noted for its update.
        const std::vector<ScriptChange> changes = changesIn("full.script");
        for (std::size_t i = 0; i < changes.size(); ++i) {
            ASSERT_EQ(changes[i].tick, static_cast<long>(i + 1));
            ASSERT_EQ(changes[i].word, wordAt(changes[i].tick)) << "update " << changes[i].tick;
        }
    }
}

TEST(RecordingSurvival, KeptLinesReachTheFileEveryFewSecondsOfPlay)
{
    ScratchDir dir;
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open("steady.script", "console"));
    // A few changes, far too few to fill the buffer, and no flush or game
    // over: what the file holds is what a killed game would leave.
    const long changedAt[] = {3, 40, 41, 190};
    for (long update = 1; update <= RECORDER_FLUSH_UPDATES; ++update) {
        unsigned int word = 0;
        for (const long at : changedAt) {
            word = update >= at ? wordAt(at) : word;
        }
        recorder.note(update, word);
    }
    const std::vector<ScriptChange> changes = changesIn("steady.script");
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes.back().tick, 190);
}

TEST(RecordingSurvival, AReaderThatGoesAwayIsSaidOnceAndTheGamePlaysOn)
{
    ScratchDir dir;
    writeStandInTextures();
    // Button changes to record, so that lines follow the header.
    dir.write("changes.script", "5 0x10\n6 0\n100 0x08\n1000 0\n");
    ASSERT_EQ(mkfifo("reader.fifo", 0600), 0);
    // Opened first without waiting, so that the game's open finds a reader.
    // Not inherited by the game: it must be the only reader.
    const int reader = open("reader.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ChildProgram game(std::string(ORV_GAME_PROGRAM) + " --replay changes.script --record reader.fifo");
    // The header comes at once; then the reader goes.
    std::string header;
    ASSERT_TRUE(game.waitUntil([&] {
        char bytes[256];
        const ssize_t count = read(reader, bytes, sizeof bytes);
        header.append(bytes, count > 0 ? static_cast<std::size_t>(count) : 0);
        return header.find('\n') != std::string::npos;
    })) << game.err();
    EXPECT_EQ(header.rfind("# orvandelle ", 0), 0u) << header;
    close(reader);
    // The next lines go out within a few seconds of play, into no reader.
    ASSERT_TRUE(game.waitToSay("reader.fifo")) << "ended with status " << game.shellStatus() << "; said: "
                                                << game.err();
    EXPECT_TRUE(game.running()) << "ended with status " << game.shellStatus();
    game.signal(SIGTERM);
    ASSERT_TRUE(game.waitForEnd());
    EXPECT_EQ(game.shellStatus(), 0);
    const std::string said = game.err();
    EXPECT_EQ(lineCount(said), 1u) << said;
    EXPECT_NE(said.find("the game goes on without recording"), std::string::npos) << said;
}

TEST(RecordingSurvival, AClosedTerminalQuitsAsSigtermDoesWithTheRecordingWhole)
{
    for (const int number : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(number));
        ScratchDir dir;
        writeStandInTextures();
        dir.write("changes.script", "5 0x10\n6 0\n100 0x08\n1000 0\n");
        ChildProgram game(std::string(ORV_GAME_PROGRAM) + " --replay changes.script --record ended.script");
        // Lines past the header show the frame loop running.
        ASSERT_TRUE(game.waitUntil([] { return lineCount(slurp("ended.script")) >= 3; })) << game.err();
        game.signal(number);
        ASSERT_TRUE(game.waitForEnd());
        EXPECT_EQ(game.shellStatus(), 0) << game.err();
        EXPECT_EQ(game.err(), "");
        // The last line names the last update played, at least as late as
        // the lines written before the signal.
        const std::vector<ScriptChange> changes = changesIn("ended.script");
        ASSERT_FALSE(changes.empty());
        EXPECT_GE(changes.back().tick, RECORDER_FLUSH_UPDATES);
    }
}

TEST(RecordingSurvival, AnAudioOutputThatGoesAwayLeavesTheGamePlaying)
{
    ScratchDir dir;
    writeStandInTextures();
    dir.write("changes.script", "5 0x10\n6 0\n100 0x08\n1000 0\n");
    // SDL's disk driver writing into a device that takes nothing: its first
    // mix fails and SDL takes the output for gone, as when a sound server
    // ends. The game plays on silently, recording.
    ChildProgram game("env SDL_DISKAUDIOFILE=/dev/full " + std::string(ORV_GAME_PROGRAM) +
                          " --replay changes.script --record silent.script",
                      "disk");
    ASSERT_TRUE(game.waitUntil([] { return lineCount(slurp("silent.script")) >= 3; })) << game.err();
    EXPECT_TRUE(game.running()) << "ended with status " << game.shellStatus();
    game.signal(SIGTERM);
    ASSERT_TRUE(game.waitForEnd());
    EXPECT_EQ(game.shellStatus(), 0) << game.err();
    EXPECT_GE(changesIn("silent.script").back().tick, RECORDER_FLUSH_UPDATES);
}

TEST(RecordingSurvival, ASessionLongerThanAReplayMayBeEndsItsRecordingAtTheBound)
{
    ScratchDir dir;
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open("long.script", "console"));
    testing::internal::CaptureStderr();
    // The buttons change just before the bound and after it; the session
    // goes on past it.
    const long last = SCRIPT_UPDATE_MAX + 2 * RECORDER_FLUSH_UPDATES;
    for (long update = 1; update <= last; ++update) {
        const unsigned int word = update < SCRIPT_UPDATE_MAX - 1 ? 0u
                                  : update <= SCRIPT_UPDATE_MAX  ? BUTTON_LEFT
                                                                 : BUTTON_RIGHT;
        recorder.note(update, word);
    }
    recorder.close(last);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(said), 1u) << said;
    EXPECT_NE(said.find("full at update 1048576"), std::string::npos) << said;
    // The replay runs to the bound, with the word held then.
    const std::vector<ScriptChange> changes = changesIn("long.script");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].tick, SCRIPT_UPDATE_MAX - 1);
    EXPECT_EQ(changes[1].tick, SCRIPT_UPDATE_MAX);
    EXPECT_EQ(changes[1].word, static_cast<unsigned int>(BUTTON_LEFT));
}
