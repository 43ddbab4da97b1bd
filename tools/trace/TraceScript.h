#ifndef ORVANDELLE_TRACE_SCRIPT_H
#define ORVANDELLE_TRACE_SCRIPT_H

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// The longest script line, its line end not counted.
const std::size_t SCRIPT_LINE_MAX = 1024;

// One line of an input script: from update `tick` on, pad 0 holds `word`.
struct ScriptChange {
    long tick;
    std::uint32_t word;
};

// Reads a script; on failure answers false with `error` naming file and line.
bool readScript(const std::string& path, std::vector<ScriptChange>& changes, std::string& error);
// The same from a stream, with `name` standing for the file in messages.
bool readScript(std::istream& in, const std::string& name, std::vector<ScriptChange>& changes,
                std::string& error);

// Plain decimal digits, nothing else, within the range of a long.
bool parseDecimal(const std::string& text, long& value);

#endif
