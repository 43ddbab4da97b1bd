#ifndef ORVANDELLE_INPUT_SCRIPT_H
#define ORVANDELLE_INPUT_SCRIPT_H

// The input script: pad 0's held-button word at each update where it
// changes, one "<update> <word>" line each, '#' lines and blank lines
// passed over (docs/trace-format.md). The trace tool reads it, the game
// reads it for --replay and writes it for --record (InputRecorder).

#include <cstddef>
#include <string>
#include <vector>

// The longest script line, its line end not counted.
const std::size_t SCRIPT_LINE_MAX = 1024;

// What a script may hold at most; past any of them it is refused, so that
// reading one costs bounded time and memory whatever the file or pipe.
// The last update a line may name: 2^20, 4 h 40 min at 62.5 updates a
// second, so that a replay ends and the changes kept stay few.
const long SCRIPT_UPDATE_MAX = 1048576L;
// Bytes in the whole script, 32 MiB: about 2.8 million change lines of a
// dozen bytes, more than the update bound lets a recording write.
const long SCRIPT_BYTES_MAX = 33554432L;
// Lines of any kind, comments and blank lines too: 2^21. A long counts
// them: the reader stops at one past this, far inside a 32-bit long.
const long SCRIPT_LINES_MAX = 2097152L;

// One line of an input script: from update `tick` on, pad 0 holds `word`.
struct ScriptChange {
    long tick;
    unsigned int word;
};

class InputScript {
public:
    // Reads a script; on failure answers false with `error` naming file and
    // line.
    static bool read(const std::string& path, std::vector<ScriptChange>& changes, std::string& error);
    // The same from `size` bytes in memory, with `name` standing for the
    // file in messages.
    static bool read(const char* bytes, std::size_t size, const std::string& name,
                     std::vector<ScriptChange>& changes, std::string& error);

    // Plain decimal digits, nothing else, within the range of a long.
    static bool parseDecimal(const std::string& text, long& value);
};

#endif
