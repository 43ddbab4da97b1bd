#ifndef ORVANDELLE_INPUT_SCRIPT_H
#define ORVANDELLE_INPUT_SCRIPT_H

// The input script: pad 0's held-button word at each update where it
// changes, one "<update> <word>" line each, '#' lines and blank lines
// passed over (docs/trace-format.md). The replay tool reads it, the game
// reads it for --replay and writes it for --record (InputRecorder).

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// The longest script line, its line end not counted.
const std::size_t SCRIPT_LINE_MAX = 1024;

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
    // The same from a stream, with `name` standing for the file in messages.
    static bool read(std::istream& in, const std::string& name, std::vector<ScriptChange>& changes,
                     std::string& error);

    // Plain decimal digits, nothing else, within the range of a long.
    static bool parseDecimal(const std::string& text, long& value);
};

#endif
