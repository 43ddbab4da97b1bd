// libFuzzer target: the trace tool's script reader on any bytes. Besides
// not crashing, an accepted script has ticks from 1 up, strictly rising, and
// a refused one names the file and line in one line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<ScriptChange> changes;
    std::string error;
    if (InputScript::read(reinterpret_cast<const char*>(data), size, "fuzz.script", changes, error)) {
        long last = 0;
        for (const ScriptChange& change : changes) {
            if (change.tick <= last) {
                std::abort();
            }
            last = change.tick;
        }
        if (!error.empty()) {
            std::abort();
        }
    } else if (error.rfind("fuzz.script:", 0) != 0 || error.find('\n') != std::string::npos) {
        std::abort();
    }
    return 0;
}
