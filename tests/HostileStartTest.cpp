// The game and the trace tool as programs, started among hostile files and
// surroundings: pictures that are FIFOs or claim to be huge, sounds that
// SDL_mixer would hang on or balloon with, an audio driver that cannot
// start, closed standard streams, and SIGTERM at any moment. Every wait
// polls to a generous deadline; nothing here measures time.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "ChildProgram.h"
#include "SdlFixtures.h"
#include "StandardStreams.h"
#include "TestSupport.h"
#include "TraceRun.h"

namespace {

// The start of a PNG claiming 16000 x 40000 pixels, with no picture after it.
std::string hugePngHeader()
{
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x9c\x40\x08\x02\0\0\0\0\0\0\0", 33);
}

// The game's own files, then the hostile ones in their places: the sprite
// sheet a FIFO, the background claiming 16000 x 40000 pixels, effect 5 the
// AIFF that SDL_mixer's loader never finishes, effect 6 a 17 KB WAV
// declaring 2 Hz (1.5 GB once converted), and the music a folder.
void writeHostileFolder(const ScratchDir& dir)
{
    ASSERT_EQ(mkfifo("texture1.png", 0600), 0);
    dir.write("background.png", hugePngHeader());
    dir.write("hang.aiff", aiffWithoutSoundData());
    dir.write("slow.wav", wavOf(1, 1, 2, 8, 17000));
    dir.write("fine.wav", wavFile(100));
    ASSERT_EQ(mkdir("tune.wav", 0755), 0);
    dir.write("sounddat.lst", "S005 hang.aiff\nS006 slow.wav\nS007 fine.wav\nM001 tune.wav\n");
    dir.write("s.script", "10 0\n");
}

const char* const HOSTILE_REFUSALS[] = {
    "orvandelle: sound hang.aiff: not a WAV file, not loaded\n",
    "orvandelle: sound slow.wav: 2 Hz, outside 8000 to 96000 Hz, not loaded\n",
    "orvandelle: sound tune.wav: not a regular file, not loaded\n",
    "(not a regular file)\n",
    "(a PNG of 16000 x 40000 pixels, larger than 2048 x 2048)\n",
};

}  // namespace

TEST(HostileStart, TheReplayToolRefusesHostileFilesAtOnceAndRunsWithoutThem)
{
    ScratchDir dir;
    writeHostileFolder(dir);
    ChildProgram tool(std::string(ORV_TRACE_TOOL) + " s.script");
    ASSERT_TRUE(tool.waitForEnd()) << "hung among hostile files; it said: " << tool.err();
    EXPECT_EQ(tool.shellStatus(), 0) << tool.err();
    EXPECT_EQ(lineCount(tool.out()), 10u);
    const std::string said = tool.err();
    for (const char* refusal : HOSTILE_REFUSALS) {
        EXPECT_NE(said.find(refusal), std::string::npos) << refusal << " not in:\n" << said;
    }
    EXPECT_EQ(lineCount(said), 5u) << said;
    EXPECT_EQ(said.find("start the game from the folder"), std::string::npos) << said;
}

TEST(HostileStart, SigtermEndsTheGameAmongHostileFilesAtAnyMoment)
{
    ScratchDir dir;
    writeHostileFolder(dir);
    // At once, while SDL starts, or once the pictures are refused: the game
    // ends, killed by the signal itself during start-up, or in play quitting
    // as the quit key does (status 0).
    for (const bool afterStart : {false, true}) {
        SCOPED_TRACE(afterStart ? "after start-up" : "at once");
        ChildProgram game(ORV_GAME_PROGRAM);
        game.waitForExec();
        if (afterStart) {
            ASSERT_TRUE(game.waitToSay(HOSTILE_REFUSALS[4])) << game.err();
            EXPECT_TRUE(game.running()) << game.err();
        }
        game.signal(SIGTERM);
        ASSERT_TRUE(game.waitForEnd()) << "still running after SIGTERM; it said: " << game.err();
        EXPECT_TRUE(game.shellStatus() == 0 || game.shellStatus() == 128 + SIGTERM) << game.shellStatus();
    }
}

TEST(HostileStart, SigtermEndsTheReplayToolWaitingOnAFifoScript)
{
    ScratchDir dir;
    ASSERT_EQ(mkfifo("fifo.script", 0600), 0);
    for (const int number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(number);
        ChildProgram tool(std::string(ORV_TRACE_TOOL) + " fifo.script");
        // Opening a FIFO waits for a writer, and a handler that restarts the
        // call would keep it waiting.
        tool.waitInKernel("wait_for_partner");
        EXPECT_TRUE(tool.running());
        tool.signal(number);
        ASSERT_TRUE(tool.waitForEnd()) << "still waiting after the signal";
        EXPECT_EQ(tool.shellStatus(), 128 + number) << tool.err();
        EXPECT_EQ(tool.out(), "");
    }
}

TEST(HostileStart, SigtermEndsTheReplayToolWritingToAReaderThatStoppedReading)
{
    // SIGHUP, a closed terminal, as SIGTERM.
    for (const int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        ScratchDir dir;
        dir.write("s.script", "3 0\n");
        ASSERT_EQ(mkfifo("out.fifo", 0600), 0);
        // Held open and never read: the pipe fills and the tool's write waits.
        const int reader = open("out.fifo", O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        ChildProgram tool("sh -c 'exec " + std::string(ORV_TRACE_TOOL) + " --ticks 2000000000 s.script >out.fifo'");
        tool.waitInKernel("pipe_write");
        EXPECT_TRUE(tool.running());
        tool.signal(number);
        const bool ended = tool.waitForEnd();
        close(reader);
        ASSERT_TRUE(ended) << "still writing after the signal";
        EXPECT_EQ(tool.shellStatus(), 128 + number) << tool.err();
    }
}

TEST(HostileStart, AnAudioDriverThatCannotStartLeavesTheGamePlayingSilently)
{
    ScratchDir dir;
    dir.write("s.script", "10 0\n");
    const char* const noAudio = "no-such-driver";
    const std::string line = "orvandelle: no sound: the audio output cannot start (";
    ChildProgram game(ORV_GAME_PROGRAM, noAudio);
    ASSERT_TRUE(game.waitToSay(line)) << game.err();
    // Still there after saying so: the frame loop runs until the signal.
    EXPECT_TRUE(game.running()) << game.err();
    game.signal(SIGTERM);
    ASSERT_TRUE(game.waitForEnd());
    EXPECT_TRUE(game.shellStatus() == 0 || game.shellStatus() == 128 + SIGTERM) << game.shellStatus();
    const std::string said = game.err();
    EXPECT_EQ(said.find(line), said.rfind(line)) << "said once: " << said;

    // The trace tool the same: a whole trace, silent.
    ChildProgram tool(std::string(ORV_TRACE_TOOL) + " s.script", noAudio);
    ASSERT_TRUE(tool.waitForEnd());
    EXPECT_EQ(tool.shellStatus(), 0) << tool.err();
    EXPECT_EQ(lineCount(tool.out()), 10u);
    EXPECT_NE(tool.err().find(line), std::string::npos) << tool.err();
}

TEST(HostileStart, TheReplayToolNeedsItsOutputAndErrorStreams)
{
    ScratchDir dir;
    dir.write("s.script", "3 0\n");
    struct Case {
        const char* redirection;
        int status;
        const char* said;  // on standard error, or on output when error is closed
        bool onOutput;
    };
    const Case cases[] = {
        {">&-", 1, "orvandelle-trace: standard output is closed\n", false},
        {"2>&-", 1, "orvandelle-trace: standard error is closed\n", true},
        {">&- 2>&-", 1, "", false},
        {"<&-", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.redirection);
        // The redirection comes after the files the helper names, so it wins.
        const std::string command = "sh -c '" + std::string(ORV_TRACE_TOOL) + " s.script " + c.redirection + "'";
        ChildProgram tool(command);
        ASSERT_TRUE(tool.waitForEnd());
        EXPECT_EQ(tool.shellStatus(), c.status) << tool.err();
        if (c.status == 0) {
            EXPECT_EQ(lineCount(tool.out()), 3u);
        } else {
            EXPECT_EQ(c.onOutput ? tool.out() : tool.err(), c.said);
        }
    }
}

// In a child process of its own: the test closes its own standard streams.
TEST(HostileStart, ClosedStandardStreamsAreFilledWithTheNullDevice)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(0);
        close(2);
        if (closedStandardStreams() != 5 || !fillClosedStandardStreams() || closedStandardStreams() != 0) {
            _exit(1);
        }
        char target[64] = {};
        for (const int fd : {0, 2}) {
            const std::string link = "/proc/self/fd/" + std::to_string(fd);
            const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
            if (length < 0 || std::string(target, static_cast<size_t>(length)) != "/dev/null") {
                _exit(2);
            }
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
