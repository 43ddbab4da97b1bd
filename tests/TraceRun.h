#ifndef ORVANDELLE_TRACE_RUN_H
#define ORVANDELLE_TRACE_RUN_H

#include <cstddef>
#include <string>

// The trace tool run as a program, for the tests that check its output.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Runs orvandelle-trace in the current folder with the given arguments,
// its standard output going to `output` (read back into `out` when it is
// the default file).
ToolRun runTool(const std::string& arguments, const std::string& output = "trace.out");

// A file's bytes, or "" when it cannot be read.
std::string slurp(const std::string& path);

std::size_t lineCount(const std::string& text);

// "" when the two traces are equal; otherwise where they first part: the
// line (which is the update's tick) and both versions of it around the first
// differing character.
std::string traceDifference(const std::string& expected, const std::string& actual);

// Writes stand-in pictures under the game's texture names into the current
// folder, a 512 x 512 sprite sheet and a 256 x 256 background, so that the
// records of a trace name slots 0 and 1 whatever the real artwork is.
void writeStandInTextures();

#endif
