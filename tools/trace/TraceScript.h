#ifndef ORVANDELLE_TRACE_SCRIPT_H
#define ORVANDELLE_TRACE_SCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

// One line of an input script: from update `tick` on, pad 0 holds `word`.
struct ScriptChange {
    long tick;
    std::uint32_t word;
};

// Reads a script; on failure answers false with `error` naming file and line.
bool readScript(const std::string& path, std::vector<ScriptChange>& changes, std::string& error);

#endif
