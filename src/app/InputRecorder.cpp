#include "InputRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "InputScript.h"
#include "MessageText.h"
#include "StopSignals.h"

namespace {

const char* const PROGRAM = "orvandelle";
// The longest change line: a 64-bit long's 20 digits, a space, "0x", eight
// hex digits and the line end, with room to spare.
const std::size_t CHANGE_LINE_BYTES = 48;
// The file is made readable by all and writable by its owner, less the umask.
const mode_t RECORDING_MODE = 0666;

}  // namespace

InputRecorder::InputRecorder()
    : fd(-1), closedWhole(false), seekable(false), path(0), lastWord(0), lastLine(0), flushDue(RECORDER_FLUSH_UPDATES), written(0),
      used(0)
{
}

InputRecorder::~InputRecorder()
{
    if (fd >= 0) {
        ::close(fd);
    }
}

bool InputRecorder::open(const char* name, const char* layout)
{
    // O_NOCTTY: a terminal under the name never becomes the game's own.
    fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, RECORDING_MODE);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    seekable = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    path = name;
    used = 0;
    written = 0;
    // Pad 0 holds nothing before the first update: a script starts there.
    lastWord = 0;
    lastLine = 0;
    flushDue = RECORDER_FLUSH_UPDATES;
    const int length = std::snprintf(buffer, sizeof buffer,
                                     "# %s %s input, pad layout %s: <update> <pad 0's buttons>\n", PROGRAM,
                                     ORV_VERSION, layout);
    used = length > 0 && static_cast<std::size_t>(length) < sizeof buffer ? static_cast<std::size_t>(length) : 0;
    // The header goes at once: a file that cannot take it says so now.
    flush();
    return true;
}

void InputRecorder::writeChange(long update, unsigned int word)
{
    if (fd < 0) {
        lastWord = word;
        return;
    }
    if (update > SCRIPT_UPDATE_MAX) {
        // A replay names no later update: the recording ends there, whole,
        // with the word held then, and the game goes on without it.
        close(SCRIPT_UPDATE_MAX);
        if (closedWhole) {
            std::fprintf(stderr, "%s: the replay %s is full at update %ld, the last a replay may name; "
                                 "the game goes on without recording\n",
                         PROGRAM, MessageText::name(path).c_str(), SCRIPT_UPDATE_MAX);
        }
        lastWord = word;
        return;
    }
    lastWord = word;
    lastLine = update;
    char line[CHANGE_LINE_BYTES];
    const int length = std::sprintf(line, "%ld 0x%04X\n", update, word);
    keepLine(line, static_cast<std::size_t>(length));
}

void InputRecorder::keepLine(const char* line, std::size_t length)
{
    if (used + length > RECORDER_BUFFER_BYTES) {
        flush();
        if (fd < 0) {
            return;
        }
    }
    std::memcpy(buffer + used, line, length);
    used += length;
}

void InputRecorder::flush()
{
    writeKept(false);
}

void InputRecorder::writeKept(bool ending)
{
    if (fd < 0 || used == 0) {
        return;
    }
    std::size_t done = 0;
    int error = 0;
    while (done < used) {
        const ssize_t count = ::write(fd, buffer + done, used - done);
        if (count > 0) {
            done += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR && stopSignalCaught() == 0) {
            continue;
        } else {
            // A write that takes nothing has no room left; one a stop
            // signal interrupts (a reader that has stopped reading) gives up.
            error = count == 0 ? ENOSPC : errno;
            break;
        }
    }
    if (error == 0) {
        written += used;
        used = 0;
        return;
    }
    // What reached the file ends with whole lines, as far as they went; the
    // part of a line after them is cut off again where the file allows it.
    std::size_t whole = done;
    while (whole > 0 && buffer[whole - 1] != '\n') {
        --whole;
    }
    if (whole < done && seekable) {
        if (ftruncate(fd, static_cast<off_t>(written + whole)) != 0) {
            std::fprintf(stderr, "%s: cannot cut the replay %s back to its last whole line: %s\n", PROGRAM,
                         MessageText::name(path).c_str(), std::strerror(errno));
        }
    }
    written += whole;
    used = 0;
    fail(error, ending);
}

void InputRecorder::close(long lastUpdate)
{
    if (fd < 0) {
        return;
    }
    if (lastUpdate > SCRIPT_UPDATE_MAX) {
        lastUpdate = SCRIPT_UPDATE_MAX;
    }
    if (lastUpdate > lastLine) {
        writeChange(lastUpdate, lastWord);
    }
    writeKept(true);
    if (fd < 0) {
        return;
    }
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) {
        fail(errno, true);
        return;
    }
    closedWhole = true;
}

void InputRecorder::fail(int error, bool ending)
{
    std::fprintf(stderr, "%s: cannot write the replay %s: %s; %s\n", PROGRAM, MessageText::name(path).c_str(),
                 std::strerror(error), ending ? "it ends early" : "the game goes on without recording");
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
}
