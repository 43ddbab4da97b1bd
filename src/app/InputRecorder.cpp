#include "InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace {

const char* const PROGRAM = "orvandelle";
// The longest change line: a 64-bit long's 20 digits, a space, "0x", eight
// hex digits and the line end, with room to spare.
const std::size_t CHANGE_LINE_BYTES = 48;

}  // namespace

InputRecorder::InputRecorder() : file(0), path(0), lastWord(0), lastLine(0), used(0)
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
    // The buffer here holds whole lines; stdio's own would cut one in two
    // at its edge.
    std::setvbuf(file, 0, _IONBF, 0);
    path = name;
    used = 0;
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
    char line[CHANGE_LINE_BYTES];
    const int length = std::sprintf(line, "%ld 0x%04X\n", update, word);
    keepLine(line, static_cast<std::size_t>(length));
}

void InputRecorder::keepLine(const char* line, std::size_t length)
{
    if (used + length > RECORDER_BUFFER_BYTES) {
        flush();
        if (file == 0) {
            return;
        }
    }
    std::memcpy(buffer + used, line, length);
    used += length;
}

void InputRecorder::flush()
{
    if (file == 0 || used == 0) {
        return;
    }
    const std::size_t length = used;
    used = 0;
    if (std::fwrite(buffer, 1, length, file) != length) {
        fail();
    }
}

void InputRecorder::close(long lastUpdate)
{
    if (file == 0) {
        return;
    }
    if (lastUpdate > lastLine) {
        writeChange(lastUpdate, lastWord);
    }
    flush();
    if (file == 0) {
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
