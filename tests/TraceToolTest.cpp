// The replay tool as a program: its errors, its independence from bursts of
// updates, and repeatability.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TestSupport.h"
#include "TraceRun.h"

TEST(TraceTool, MalformedScriptsNameFileAndLineAndTraceNothing)
{
    ScratchDir dir;
    struct Case {
        const char* script;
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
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
