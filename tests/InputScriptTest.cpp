// The input script reader on its own: its bounds on updates, lines and
// bytes, the recorder's header line, a byte-order mark, bytes that are no
// text, and what it says of a file it cannot open. Each script is read both
// as a file and as bytes in memory, which the reader takes apart
// differently. The game and the trace tool print its messages as they are
// (InputTapeTest, TraceToolTest).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "InputScript.h"
#include "TestSupport.h"

namespace {

// The first line the recorder writes (InputRecorder), for `version` and
// `layout`.
std::string header(const std::string& version, const std::string& layout)
{
    return "# orvandelle " + version + " input, pad layout " + layout + ": <update> <pad 0's buttons>\n";
}

std::string repeated(const std::string& line, long times)
{
    std::string text;
    text.reserve(line.size() * static_cast<std::size_t>(times));
    for (long i = 0; i < times; ++i) {
        text += line;
    }
    return text;
}

struct Reading {
    bool accepted;
    std::vector<ScriptChange> changes;
    std::string error;
};

// Reads `script` as the file s.script in the current folder and as bytes
// in memory of that name; both readings must agree.
Reading readBothWays(const ScratchDir& dir, const std::string& script)
{
    dir.write("s.script", script);
    Reading file;
    file.accepted = InputScript::read("s.script", file.changes, file.error);
    Reading memory;
    memory.accepted = InputScript::read(script.data(), script.size(), "s.script", memory.changes, memory.error);
    EXPECT_EQ(file.accepted, memory.accepted);
    EXPECT_EQ(file.error, memory.error);
    EXPECT_EQ(file.changes.size(), memory.changes.size());
    return file;
}

}  // namespace

TEST(InputScript, RefusesWhatIsPastABoundOrAnotherGamesRecording)
{
    ScratchDir dir;
    struct Case {
        std::string script;
        std::vector<std::string> said;  // each in the one line of the refusal
    };
    const Case cases[] = {
        {"5 0\n1048577 0x10\n", {"s.script:2:", "1048576"}},
        // A replay that would never end.
        {"9223372036854775807 0\n", {"s.script:1:", "1048576"}},
        {"99999999999999999999999 0\n", {"s.script:1:", "1048576"}},
        // The line bound counts blank lines and comments too.
        {repeated("\n", SCRIPT_LINES_MAX) + "1 0\n", {"s.script:2097153:", "2097152 lines"}},
        {repeated("# note\n", SCRIPT_LINES_MAX + 1), {"s.script:2097153:", "2097152 lines"}},
        {header("0.0.9", "desktop") + "1 0\n", {"s.script:1:", "orvandelle 0.0.9", "this is " ORV_VERSION}},
        {"\xEF\xBB\xBF" + header("10.1.0", "console"), {"s.script:1:", "orvandelle 10.1.0"}},
        {header(ORV_VERSION, "joypad"), {"s.script:1:", "'joypad'", "console, desktop and web"}},
        {header(ORV_VERSION, "con\033sole"), {"s.script:1:", "'con\\x1Bsole'"}},
        {"# orvandelle " ORV_VERSION " input\n1 0\n", {"s.script:1:", "header"}},
        {"# orvandelle " ORV_VERSION " input, pad layout console\n", {"s.script:1:", "header"}},
        {"# orvandelle \n", {"s.script:1:", "header"}},
        // A byte-order mark anywhere but at the start is no text.
        {"1 0\n\xEF\xBB\xBF"
         "2 0\n",
         {"s.script:2:", "byte 0xEF", "'\\xEF\\xBB\\xBF2'"}},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "1 0\n",
         {"s.script:1:", "byte 0xEF"}},
        {"1 0x1\x7F\n", {"s.script:1:", "byte 0x7F", "'0x1\\x7F'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 60));
        const Reading reading = readBothWays(dir, c.script);
        EXPECT_FALSE(reading.accepted);
        EXPECT_EQ(reading.error.find('\n'), std::string::npos) << reading.error;
        for (const std::string& part : c.said) {
            EXPECT_NE(reading.error.find(part), std::string::npos) << reading.error << "\nlacks " << part;
        }
    }
}

TEST(InputScript, AcceptsThisGamesRecordingsScriptsWithoutAHeaderAndAByteOrderMark)
{
    ScratchDir dir;
    struct Case {
        std::string script;
        std::vector<ScriptChange> changes;
    };
    const std::string lastLine = repeated("\n", SCRIPT_LINES_MAX - 1) + "4 0x2";
    const Case cases[] = {
        {header(ORV_VERSION, "console") + "3 0x10\n", {{3, 0x10}}},
        {header(ORV_VERSION, "web") + "3 0x10\n", {{3, 0x10}}},
        {"\xEF\xBB\xBF" + header(ORV_VERSION, "desktop") + "3 0x10\r\n9 0\n", {{3, 0x10}, {9, 0}}},
        {"\xEF\xBB\xBF"
         "1 0\n7 0x8\n",
         {{1, 0}, {7, 0x8}}},
        // Comments that are no header, even naming the game.
        {"# orvandelle's bot, seed 4\n2 1\n", {{2, 1}}},
        {"2 1\n" + header("0.0.9", "joypad"), {{2, 1}}},
        {"# caf\xC3\xA9\n\n1048576 0x1\n", {{SCRIPT_UPDATE_MAX, 1}}},
        // Exactly as many lines as a script may have, the last unended.
        {lastLine, {{4, 2}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script.substr(0, 60));
        const Reading reading = readBothWays(dir, c.script);
        EXPECT_TRUE(reading.accepted) << reading.error;
        ASSERT_EQ(reading.changes.size(), c.changes.size());
        for (std::size_t i = 0; i < c.changes.size(); ++i) {
            EXPECT_EQ(reading.changes[i].tick, c.changes[i].tick);
            EXPECT_EQ(reading.changes[i].word, c.changes[i].word);
        }
    }
}

TEST(InputScript, AFilePastTheByteBoundIsRefusedByItsSizeUnread)
{
    ScratchDir dir;
    // Sparse files whose first line is wrong: a reader that read them would
    // name line 1's fault.
    struct Case {
        off_t size;
        bool bySize;
    };
    const Case cases[] = {
        {off_t(1) << 30, true},
        {SCRIPT_BYTES_MAX + 1, true},
        {SCRIPT_BYTES_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        dir.write("big.script", "no script\n");
        ASSERT_EQ(truncate("big.script", c.size), 0);
        std::vector<ScriptChange> changes;
        std::string error;
        EXPECT_FALSE(InputScript::read("big.script", changes, error));
        const bool bySize = error.find(std::to_string(SCRIPT_BYTES_MAX)) != std::string::npos;
        EXPECT_EQ(bySize, c.bySize) << error;
        EXPECT_EQ(error.find("big.script:1:") == std::string::npos, c.bySize) << error;
    }
}

TEST(InputScript, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    ScratchDir dir;
    ASSERT_EQ(mkdir("folder.script", 0700), 0);
    ASSERT_EQ(symlink("loop.script", "loop.script"), 0);
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.script", "No such file or directory"},
        {"folder.script", "Is a directory"},
        {"loop.script", "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptChange> changes;
        std::string error;
        EXPECT_FALSE(InputScript::read(c.file, changes, error));
        EXPECT_EQ(error.rfind(std::string(c.file) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(InputScript, ALongFileNameIsCutInTheMessage)
{
    const std::string name(100000, 'n');
    std::vector<ScriptChange> changes;
    std::string error;
    EXPECT_FALSE(InputScript::read(name, changes, error));
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    EXPECT_EQ(error.rfind(std::string(200, 'n') + "...: ", 0), 0u) << error.substr(0, 400);
}
