// The trace tool as a program: its errors, its independence from bursts of
// updates, and repeatability.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "TraceRun.h"

namespace {

// The tool's own lines on standard error. In a folder without the game's
// pictures the game also says, once per picture, that it cannot load them.
std::string toolLines(const std::string& err)
{
    std::istringstream lines(err);
    std::string line;
    std::string own;
    while (std::getline(lines, line)) {
        if (line.rfind("orvandelle-trace:", 0) == 0) {
            own += line + "\n";
        }
    }
    return own;
}

// Polls until done() holds or a minute has passed, every 50 ms: long enough
// for the sanitizer build on a machine loaded many times over, and an idle
// run waits no longer than it must. Answers whether done() held.
template <typename Done>
bool pollForAMinute(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

TEST(TraceTool, MalformedScriptsNameFileAndLineAndTraceNothing)
{
    ScratchDir dir;
    struct Case {
        std::string script;
        const char* where;
    };
    const Case cases[] = {
        {"# fine\n5 0x10\n0 0\n", "bad.script:3:"},          // tick below 1
        {"5 0x10\nten 0\n", "bad.script:2:"},                 // tick not a number
        {"5 0x10\n6 fire\n", "bad.script:2:"},                // word not a number
        {"5 0x10\n5 0\n", "bad.script:2:"},                   // tick not after the last
        {"9 0x10\n\n7 0\n", "bad.script:3:"},                 // ticks out of order
        {"5 -1\n", "bad.script:1:"},                          // negative word
        {"5 0x100000000\n", "bad.script:1:"},                 // over 32 bits
        {"5\n", "bad.script:1:"},                             // no word
        {"5 0x10 7\n", "bad.script:1:"},                      // a word too many
        {"5 99999999999999999999\n", "bad.script:1:"},        // a word past 64 bits
        {"99999999999999999999 0\n", "bad.script:1:"},        // a tick past the range
        {"9223372036854775807 0\n", "bad.script:1:"},         // past the last update a script may name
        {"5 0\n" + std::string(1025, '7') + "\n", "bad.script:2:"},  // a line too long
        {std::string("5 0x10\0junk\n", 12), "bad.script:1: a zero byte"},  // up to the zero byte, a good line
        {std::string("# a note\0\n", 10), "bad.script:1: a zero byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 40));
        dir.write("bad.script", c.script);
        const ToolRun run = runTool("bad.script");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(lineCount(run.err), 1u);
        EXPECT_NE(run.err.find(c.where), std::string::npos) << run.err;
    }
}

TEST(TraceTool, UnreadableScriptAndBadOptionsExitWithTwo)
{
    ScratchDir dir;
    dir.write("ok.script", "3 0\n");
    const char* arguments[] = {
        "missing.script", "--ticks", "--ticks -3 ok.script", "--burst 0 ok.script",
        "--shot 5 ok.script", "--burst 2 --shot 3:x.png ok.script", "--frobnicate ok.script",
        "--pads", "--pads gp2x ok.script",
        // Past the range of the numbers: refused, not clamped.
        "--ticks 99999999999999999999 ok.script", "--burst 99999999999999999999 ok.script",
        "--shot 99999999999999999999:x.png ok.script", "--ticks +5 ok.script",
        // A picture past the last update, or two for one update.
        "--shot 4:x.png ok.script", "--ticks 10 --shot 11:x.png ok.script",
        "--shot 2:x.png --shot 2:y.png ok.script",
    };
    for (const char* a : arguments) {
        SCOPED_TRACE(a);
        const ToolRun run = runTool(a);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
    }
    const ToolRun missing = runTool("missing.script");
    EXPECT_NE(missing.err.find("missing.script"), std::string::npos);
    struct stat info;
    EXPECT_NE(stat("x.png", &info), 0) << "nothing ran";
}

TEST(TraceTool, AScriptThatNeverEndsALineIsRefusedAtOnce)
{
    ScratchDir dir;
    const ToolRun run = runTool("/dev/zero");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lineCount(run.err), 1u);
    EXPECT_NE(run.err.find("/dev/zero:1: line longer than 1024 characters"), std::string::npos) << run.err;
}

TEST(TraceTool, AScriptFromAPipeIsReadOnlyUpToTheByteBound)
{
    ScratchDir dir;
    // yes writes comment lines until the tool stops reading, then ends on
    // SIGPIPE; timeout ends a tool that would read on for ever (status 124).
    const std::string command = "yes '# a comment that fills the pipe' | timeout 120 " +
                                std::string(ORV_TRACE_TOOL) + " /dev/stdin >trace.out 2>trace.err";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string err = slurp("trace.err");
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_EQ(err.rfind("orvandelle-trace: /dev/stdin:", 0), 0u) << err;
    EXPECT_NE(err.find("33554432 bytes"), std::string::npos) << err;
    EXPECT_EQ(slurp("trace.out"), "");
}

TEST(TraceTool, ALongFileNameIsCutInEveryMessage)
{
    ScratchDir dir;
    dir.write("ok.script", "3 0\n");
    const std::string name(100000, 'n');
    const std::string arguments[] = {
        name, "ok.script " + name, "--" + name + " ok.script", "--shot 3:" + name + ".png ok.script",
    };
    for (const std::string& a : arguments) {
        SCOPED_TRACE(a.substr(0, 40));
        const ToolRun run = runTool(a, "/dev/null");
        EXPECT_NE(run.status, 0);
        EXPECT_GE(lineCount(toolLines(run.err)), 1u) << run.err.substr(0, 400);
        EXPECT_LT(toolLines(run.err).size(), 1000u) << run.err.substr(0, 400);
        EXPECT_NE(run.err.find(std::string(150, 'n') + "..."), std::string::npos) << run.err.substr(0, 400);
    }
}

TEST(TraceTool, AFailedWriteSaysSoInOneLineAndExitsWithOne)
{
    ScratchDir dir;
    dir.write("s.script", "3 0\n");
    // The trace, short enough to wait in the output buffer until the end,
    // and long enough to fill it on the way.
    for (const char* arguments : {"s.script", "--ticks 2000 s.script", "--shot 2:/dev/full s.script"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = runTool(arguments, std::string(arguments).find("--shot") == 0 ? "trace.out" : "/dev/full");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(lineCount(toolLines(run.err)), 1u) << run.err;
        EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    }
}

TEST(TraceTool, InterruptedOrTerminatedItStopsAfterTheUpdateWithTheTraceWhole)
{
    ScratchDir dir;
    dir.write("s.script", "3 0\n");
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        std::remove("trace.out");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // About a year of updates (the most a 32-bit long holds, as on
            // the ARM build, is 2 147 483 647): only a signal ends it.
            execl("/bin/sh", "sh", "-c",
                  (std::string("exec ") + ORV_TRACE_TOOL + " --ticks 2000000000 s.script >trace.out 2>trace.err").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // Wait for some of the trace: the run is under way.
        struct stat info = {};
        if (!pollForAMinute([&] { return stat("trace.out", &info) == 0 && info.st_size >= 100000; })) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            FAIL() << "a trace of " << info.st_size << " bytes a minute after the start";
        }
        // The shell has become the tool: the signal reaches the tool.
        ASSERT_EQ(kill(child, signalNumber), 0);
        int status = 0;
        pid_t ended = 0;
        if (!pollForAMinute([&] { return (ended = waitpid(child, &status, WNOHANG)) != 0; })) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "still running a minute after the signal";
        }
        ASSERT_EQ(ended, child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
        EXPECT_EQ(toolLines(slurp("trace.err")), "");

        // Every line whole, numbered from 1 without a gap.
        const std::string trace = slurp("trace.out");
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.back(), '\n');
        std::istringstream lines(trace);
        std::string line;
        long expected = 1;
        while (std::getline(lines, line)) {
            ASSERT_EQ(line.rfind("{\"t\":" + std::to_string(expected) + ",", 0), 0u) << line.substr(0, 60);
            ASSERT_EQ(line.substr(line.size() - 2), "]}") << line;
            ++expected;
        }
    }
}

TEST(TraceTool, HelpPrintsUsageAndExitsWithZero)
{
    ScratchDir dir;
    const ToolRun run = runTool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("usage: orvandelle-trace ", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("--pads"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

TEST(TraceTool, VolumeButtonsNeedTheConsolePads)
{
    ScratchDir dir;
    dir.write("vol.script", "3 0x1000\n4 0\n");
    const ToolRun console = runTool("vol.script");
    ASSERT_EQ(console.status, 0) << console.err;
    EXPECT_NE(console.out.find("{\"t\":3,\"st\":1,\"sc\":0,\"hi\":0,\"lv\":1,\"gz\":0,\"vol\":112,"),
              std::string::npos)
        << console.out;
    // A desktop pad has no button to hold 0x1000 with: refused before any
    // update is traced.
    const ToolRun desktop = runTool("--pads desktop vol.script");
    EXPECT_EQ(desktop.status, 2);
    EXPECT_EQ(desktop.out, "");
    EXPECT_NE(desktop.err.find("vol.script: tick 3 holds 0x1000"), std::string::npos) << desktop.err;
}

TEST(TraceTool, RunsToTheLastScriptLineOrExactlyTheTicksAsked)
{
    ScratchDir dir;
    dir.write("s.script", "# title\n\n4 0x10\n7 0\n");
    ToolRun run = runTool("s.script");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lineCount(run.out), 7u);
    const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_EQ(last.rfind("{\"t\":7,\"st\":1,", 0), 0u) << last;

    run = runTool("--ticks 12 s.script");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lineCount(run.out), 12u);
}

TEST(TraceTool, WithoutAssetsTheTraceRunsWithEmptySlots)
{
    ScratchDir dir;
    dir.write("s.script", "3 0\n");
    const ToolRun run = runTool("s.script");
    ASSERT_EQ(run.status, 0) << run.err;
    // Update 1 sets up the title and draws nothing; update 2 draws it.
    std::istringstream lines(run.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_NE(first.find("\"recs\":[]"), std::string::npos) << first;
    EXPECT_NE(second.find(",-1]"), std::string::npos) << second;
    EXPECT_EQ(second.find(",0]"), std::string::npos) << second;
}

TEST(TraceTool, TracesTheSameOnEveryRunWhateverTheBurst)
{
    ScratchDir dir;
    writeStandInTextures();
    // A whole short game: title, play with bullets flying, game over, title.
    const std::string script = std::string(ORV_GOLDEN_DIR) + "/game-over-back-to-title.script";
    const ToolRun first = runTool(script);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_NE(first.out.find(",4,8,120,16,"), std::string::npos) << "no enemy bullet was drawn";
    ASSERT_NE(first.out.find("\"st\":4,"), std::string::npos) << "the game never ended";

    for (const char* burst : {"", "--burst 1 ", "--burst 2 ", "--burst 32 "}) {
        SCOPED_TRACE(burst);
        const ToolRun again = runTool(burst + script);
        ASSERT_EQ(again.status, 0) << again.err;
        const std::string difference = traceDifference(first.out, again.out);
        EXPECT_TRUE(difference.empty()) << difference;
    }
}

TEST(TraceTool, TheGamesFolderMayBeNamedWithTheScriptAndPicturesTakenFromHere)
{
    ScratchDir assets;
    writeStandInTextures();
    assets.write("s.script", "100 0x10\n101 0\n150 0\n");
    const ToolRun inside = runTool("s.script");
    ASSERT_EQ(inside.status, 0) << inside.err;

    ScratchDir elsewhere;
    elsewhere.write("s.script", "100 0x10\n101 0\n150 0\n");
    const ToolRun named = runTool("--data " + assets.path() + " --shot 150:here.png s.script");
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.err, "");
    EXPECT_EQ(traceDifference(inside.out, named.out), "");
    struct stat info;
    EXPECT_EQ(stat("here.png", &info), 0) << "the picture is not where it was named from";

    const ToolRun missing = runTool("--data no-such-folder s.script");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no-such-folder"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}
