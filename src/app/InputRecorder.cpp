#include "InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace {

const char* const PROGRAM = "orvandelle";

}  // namespace

InputRecorder::InputRecorder() : file(0), path(0), lastWord(0), lastLine(0)
{
}

InputRecorder::~InputRecorder()
{
    if (file != 0) {
        std::fclose(file);
    }
}

bool InputRecorder::open(const char* name, const char* layout)
{
    file = std::fopen(name, "w");
    if (file == 0) {
        return false;
    }
    path = name;
    // Pad 0 holds nothing before the first update: a script starts there.
    lastWord = 0;
    lastLine = 0;
    if (std::fprintf(file, "# %s %s input, pad layout %s: <update> <pad 0's buttons>\n", PROGRAM,
                     ORV_VERSION, layout) < 0) {
        fail();
    }
    return true;
}

void InputRecorder::writeChange(long update, unsigned int word)
{
    lastWord = word;
    if (file == 0) {
        return;
    }
    lastLine = update;
    if (std::fprintf(file, "%ld 0x%04X\n", update, word) < 0) {
        fail();
    }
}

void InputRecorder::flush()
{
    if (file != 0 && std::fflush(file) != 0) {
        fail();
    }
}

void InputRecorder::close(long lastUpdate)
{
    if (file == 0) {
        return;
    }
    if (lastUpdate > lastLine && std::fprintf(file, "%ld 0x%04X\n", lastUpdate, lastWord) < 0) {
        fail();
        return;
    }
    std::FILE* closing = file;
    file = 0;
    if (std::fclose(closing) != 0) {
        std::fprintf(stderr, "%s: cannot write the replay %s: %s; it ends early\n", PROGRAM, path,
                     std::strerror(errno));
    }
}

void InputRecorder::fail()
{
    std::fprintf(stderr, "%s: cannot write the replay %s: %s; the game goes on without recording\n",
                 PROGRAM, path, std::strerror(errno));
    std::fclose(file);
    file = 0;
}
