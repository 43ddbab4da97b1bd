/*
 * Runs the trace tool through the shell, gathers its exit status and output from files, and
 * describes where two traces part. The files land in the working directory and are overwritten by
 * the next run, so tests work in a folder of their own.
 */
#include "TraceRun.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SdlFixtures.h"

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ToolRun runTool(const std::string& arguments, const std::string& output)
{
    // In the sanitizer build the tool checks for leaks at exit, as the tests
    // do, with the settings it carries itself.
    const std::string command =
        std::string(ORV_TRACE_TOOL) + " " + arguments + " >" + output + " 2>trace.err";
    // The shell splits `arguments` at spaces and opens the redirections; nothing here is quoted.
    const int raw = std::system(command.c_str());
    ToolRun run;
    // -1 lies outside the exit statuses 0 to 255, so a run ended in another way stays distinct.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = output == "trace.out" ? slurp("trace.out") : "";
    run.err = slurp("trace.err");
    return run;
}

std::size_t lineCount(const std::string& text)
{
    std::size_t lines = 0;
    for (char c : text) {
        // Counts line ends, so a last line without one is not counted.
        lines += c == '\n';
    }
    return lines;
}

namespace {

// The line of `text` that starts at `begin`, without its line end.
std::string lineAt(const std::string& text, std::size_t begin)
{
    if (begin >= text.size()) {
        return "(end of trace)";
    }
    const std::size_t end = text.find('\n', begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Up to 60 characters either side of `column`, marked where they are cut.
std::string around(const std::string& line, std::size_t column)
{
    const std::size_t reach = 60;
    // Column 100 of a 300-character line gives from = 40: characters 40 to 159 are shown, with
    // dots at both ends.
    const std::size_t from = column > reach ? column - reach : 0;
    std::string shown = line.substr(from, 2 * reach);
    if (from > 0) {
        shown = "..." + shown;
    }
    if (from + 2 * reach < line.size()) {
        shown += "...";
    }
    return shown;
}

void writePicture(const char* name, int size, Uint8 red, Uint8 green, Uint8 blue)
{
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, size, size, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, red, green, blue));
    // A grey square: the sheet's transparent colour, so keyed blits are used.
    SDL_Rect corner = {0, 0, static_cast<Uint16>(size / 4), static_cast<Uint16>(size / 4)};
    SDL_FillRect(picture, &corner, SDL_MapRGB(picture->format, 128, 128, 128));
    EXPECT_TRUE(savePng(picture, name));
    SDL_FreeSurface(picture);
}

}  // namespace

std::string traceDifference(const std::string& expected, const std::string& actual)
{
    if (expected == actual) {
        return "";
    }
    std::size_t at = 0;
    std::size_t lineStart = 0;
    std::size_t line = 1;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        if (expected[at] == '\n') {
            lineStart = at + 1;
            ++line;
        }
        ++at;
    }
    const std::size_t column = at - lineStart;
    std::ostringstream report;
    report << "the traces part at line " << line << " (tick " << line << "), column " << column + 1
           << " (expected " << lineCount(expected) << " lines, got " << lineCount(actual) << ")\n"
           << "  expected: " << around(lineAt(expected, lineStart), column) << "\n"
           << "  actual:   " << around(lineAt(actual, lineStart), column);
    return report.str();
}

void writeStandInTextures()
{
    // The grey corner is a quarter of the side: 128 pixels here, 64 in the background.
    writePicture("texture1.png", 512, 200, 60, 40);
    writePicture("background.png", 256, 20, 30, 90);
}
