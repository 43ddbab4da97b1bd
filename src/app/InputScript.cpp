#include "InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MessageText.h"
#include "PadLayout.h"

namespace {

// Bytes asked of the file at a time; the buffer holds one block and the
// unfinished line carried over from the one before.
const std::size_t BLOCK_BYTES = 65536;
const std::size_t BUFFER_BYTES = BLOCK_BYTES + SCRIPT_LINE_MAX + 1;

// UTF-8's byte-order mark, which some editors put at a file's start.
const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
const std::size_t BYTE_ORDER_MARK_BYTES = 3;

// The recorder's first line (InputRecorder): "# orvandelle VERSION input,
// pad layout LAYOUT: <update> <pad 0's buttons>".
const char HEADER_START[] = "# orvandelle ";
const char HEADER_MIDDLE[] = " input, pad layout ";
const char HEADER_END[] = ": <update> <pad 0's buttons>";

// The pad layouts a recording may name: the console's, a desktop's and a
// web page's. The words are the same on every one of them.
const PadLayout* const RECORDED_LAYOUTS[] = {&CONSOLE_PADS, &DESKTOP_PADS, &WEB_PADS};
const std::size_t RECORDED_LAYOUT_COUNT = sizeof RECORDED_LAYOUTS / sizeof RECORDED_LAYOUTS[0];

// Where a script's bytes come from: `fill` puts up to `size` of them into
// `into` and answers how many, 0 at the end, -1 on a read error (errno
// saying why, or 0 when it cannot).
struct ByteSource {
    long (*fill)(void* from, char* into, std::size_t size);
    void* from;
};

long fillFromDescriptor(void* from, char* into, std::size_t size)
{
    const int descriptor = *static_cast<const int*>(from);
    for (;;) {
        const ssize_t got = ::read(descriptor, into, size);
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

// Bytes in memory, taken from the front as they are asked for.
struct MemoryBytes {
    const char* next;
    std::size_t left;
};

long fillFromMemory(void* from, char* into, std::size_t size)
{
    MemoryBytes& memory = *static_cast<MemoryBytes*>(from);
    const std::size_t count = size < memory.left ? size : memory.left;
    std::memcpy(into, memory.next, count);
    memory.next += count;
    memory.left -= count;
    return static_cast<long>(count);
}

std::string decimal(long value)
{
    // A long's digits, its sign and the zero.
    char text[24];
    std::sprintf(text, "%ld", value);
    return text;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

bool startsWith(const char* text, std::size_t length, const char* start)
{
    const std::size_t startLength = std::strlen(start);
    return length >= startLength && std::memcmp(text, start, startLength) == 0;
}

// C notation as strtoul with base 0 reads it: 16, 0x10, 020.
bool parseWord(const std::string& text, unsigned int& word)
{
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    errno = 0;
    char* end = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    // A word has 32 bits; an unsigned long may have 64. Shifted in two steps,
    // as a shift by the whole width of a 32-bit long is undefined.
    if (errno != 0 || *end != '\0' || ((value >> 16) >> 16) != 0) {
        return false;
    }
    word = static_cast<unsigned int>(value);
    return true;
}

// One script being read: its name for messages, where its changes and
// the refusal go, the line under way and the last update named so far.
struct ScriptReading {
    std::string name;
    std::vector<ScriptChange>* changes;
    std::string* message;
    // The line under way, from 1. A long is enough everywhere: reading
    // stops one line past SCRIPT_LINES_MAX.
    long number;
    long lastTick;
};

bool refuse(ScriptReading& reading, const std::string& why)
{
    *reading.message = reading.name + ":" + decimal(reading.number) + ": " + why;
    return false;
}

bool takeLine(ScriptReading& reading, const char* text, std::size_t length);

bool readAll(ScriptReading& reading, ByteSource source)
{
    // Fixed size, whatever the input: one block and a carried line.
    std::vector<char> buffer(BUFFER_BYTES);
    std::size_t begin = 0;
    std::size_t end = 0;
    long total = 0;
    bool ended = false;
    bool pastBytes = false;
    for (;;) {
        const char* start = &buffer[0] + begin;
        const void* lineEnd = std::memchr(start, '\n', end - begin);
        if (lineEnd != 0) {
            const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start);
            if (!takeLine(reading, start, length)) {
                return false;
            }
            begin += length + 1;
            continue;
        }
        if (end - begin > SCRIPT_LINE_MAX) {
            ++reading.number;
            return refuse(reading,
                          "line longer than " + decimal(static_cast<long>(SCRIPT_LINE_MAX)) + " characters");
        }
        if (ended) {
            if (pastBytes) {
                ++reading.number;
                return refuse(reading,
                              "past " + decimal(SCRIPT_BYTES_MAX) + " bytes, the most a script may hold");
            }
            return begin == end || takeLine(reading, start, end - begin);
        }
        // The unfinished line to the front, then the next block after it;
        // never more than one byte past the bound, which tells it was passed.
        std::memmove(&buffer[0], start, end - begin);
        end -= begin;
        begin = 0;
        std::size_t wanted = BUFFER_BYTES - end;
        if (static_cast<long>(wanted) > SCRIPT_BYTES_MAX + 1 - total) {
            wanted = static_cast<std::size_t>(SCRIPT_BYTES_MAX + 1 - total);
        }
        const long got = source.fill(source.from, &buffer[0] + end, wanted);
        if (got < 0) {
            const int reason = errno;
            *reading.message = reading.name + ": cannot read the script" +
                               (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string());
            return false;
        }
        end += static_cast<std::size_t>(got);
        total += got;
        if (total > SCRIPT_BYTES_MAX) {
            // The byte past the bound is not the script's: the line it is
            // in is refused.
            end -= static_cast<std::size_t>(total - SCRIPT_BYTES_MAX);
            pastBytes = true;
            ended = true;
        }
        ended = ended || got == 0;
    }
}

bool checkHeader(ScriptReading& reading, const char* text, std::size_t length);
bool takeChange(ScriptReading& reading, const std::string* fields, std::size_t count);

bool takeLine(ScriptReading& reading, const char* text, std::size_t length)
{
    ++reading.number;
    if (reading.number > SCRIPT_LINES_MAX) {
        return refuse(reading,
                      "more than " + decimal(SCRIPT_LINES_MAX) + " lines, the most a script may hold");
    }
    if (reading.number == 1 && startsWith(text, length, BYTE_ORDER_MARK)) {
        text += BYTE_ORDER_MARK_BYTES;
        length -= BYTE_ORDER_MARK_BYTES;
    }
    if (length > 0 && text[length - 1] == '\r') {
        --length;
    }
    // The numbers are read as C strings, which end at a zero byte: the
    // rest of the line would pass unread.
    if (std::memchr(text, '\0', length) != 0) {
        return refuse(reading, "a zero byte in the line");
    }
    if (reading.number == 1 && startsWith(text, length, HEADER_START)) {
        return checkHeader(reading, text, length);
    }
    // Up to three fields: a change has two.
    std::string fields[3];
    std::size_t count = 0;
    std::size_t at = 0;
    while (count < 3) {
        while (at < length && isBlank(text[at])) {
            ++at;
        }
        if (at == length) {
            break;
        }
        const std::size_t from = at;
        while (at < length && !isBlank(text[at])) {
            ++at;
        }
        fields[count++].assign(text + from, at - from);
    }
    if (count == 0 || fields[0][0] == '#') {
        return true;
    }
    return takeChange(reading, fields, count);
}

bool takeChange(ScriptReading& reading, const std::string* fields, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < fields[i].size(); ++k) {
            const unsigned char byte = static_cast<unsigned char>(fields[i][k]);
            if (byte < 0x20 || byte >= 0x7F) {
                const std::string hex = MessageText::field(std::string(1, fields[i][k]));
                return refuse(reading, "byte 0x" + hex.substr(2) + " in '" + MessageText::field(fields[i]) +
                              "', where a script holds plain text");
            }
        }
    }
    if (count != 2) {
        return refuse(reading, "expected '<tick> <word>'");
    }
    const std::string& tickText = fields[0];
    const bool digits = tickText.find_first_not_of("0123456789") == std::string::npos;
    // Digit by digit, stopping past the bound: no count of digits overflows.
    ScriptChange change;
    change.tick = 0;
    for (std::size_t k = 0; digits && k < tickText.size() && change.tick <= SCRIPT_UPDATE_MAX; ++k) {
        change.tick = change.tick * 10 + (tickText[k] - '0');
    }
    if (change.tick > SCRIPT_UPDATE_MAX) {
        return refuse(reading, "tick " + MessageText::field(tickText) + " is past update " +
                                   decimal(SCRIPT_UPDATE_MAX) + ", the last a script may name");
    }
    if (change.tick < 1) {
        return refuse(reading,
                      "bad tick '" + MessageText::field(tickText) + "' (a decimal number, at least 1)");
    }
    if (change.tick <= reading.lastTick) {
        return refuse(reading, "tick " + MessageText::field(tickText) + " is not after tick " +
                                   decimal(reading.lastTick));
    }
    if (!parseWord(fields[1], change.word)) {
        return refuse(reading, "bad button word '" + MessageText::field(fields[1]) +
                                   "' (a number from 0 to 0xFFFFFFFF)");
    }
    reading.lastTick = change.tick;
    reading.changes->push_back(change);
    return true;
}

bool checkHeader(ScriptReading& reading, const char* text, std::size_t length)
{
    const std::string line(text, length);
    const std::size_t versionAt = std::strlen(HEADER_START);
    const std::size_t middle = line.find(HEADER_MIDDLE, versionAt);
    const std::size_t layoutAt = middle + std::strlen(HEADER_MIDDLE);
    const std::size_t endLength = std::strlen(HEADER_END);
    if (middle == std::string::npos || middle == versionAt || line.size() < layoutAt + endLength + 1 ||
        line.compare(line.size() - endLength, endLength, HEADER_END) != 0) {
        return refuse(reading, std::string("malformed header: a recording starts '") + HEADER_START +
                                   "VERSION" +
                      HEADER_MIDDLE + "LAYOUT" + HEADER_END + "'");
    }
    const std::string version = line.substr(versionAt, middle - versionAt);
    if (version != ORV_VERSION) {
        return refuse(reading,
                      "recorded by orvandelle " + MessageText::field(version) + ", this is " ORV_VERSION);
    }
    const std::string layout = line.substr(layoutAt, line.size() - endLength - layoutAt);
    std::string known;
    for (std::size_t i = 0; i < RECORDED_LAYOUT_COUNT; ++i) {
        if (layout == RECORDED_LAYOUTS[i]->name) {
            return true;
        }
        known += (i == 0 ? "" : (i + 1 == RECORDED_LAYOUT_COUNT ? " and " : ", "));
        known += RECORDED_LAYOUTS[i]->name;
    }
    return refuse(reading, "pad layout '" + MessageText::field(layout) + "', this game knows " + known);
}

bool readScript(const std::string& path, ByteSource source, std::vector<ScriptChange>& changes,
                std::string& error)
{
    ScriptReading reading;
    reading.name = MessageText::name(path);
    reading.changes = &changes;
    reading.message = &error;
    reading.number = 0;
    reading.lastTick = 0;
    return readAll(reading, source);
}

}  // namespace

bool InputScript::parseDecimal(const std::string& text, long& value)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    char* end = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool InputScript::read(const std::string& path, std::vector<ScriptChange>& changes, std::string& error)
{
    const std::string name = MessageText::name(path);
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    if (descriptor < 0) {
        error = name + ": cannot read the script: " + std::strerror(errno);
        return false;
    }
    // A FIFO or a device is read up to the bounds; a regular file past the
    // byte bound is refused unread, and a folder at once.
    struct stat info;
    bool readable = true;
    if (fstat(descriptor, &info) != 0) {
        error = name + ": cannot read the script: " + std::strerror(errno);
        readable = false;
    } else if (S_ISDIR(info.st_mode)) {
        error = name + ": cannot read the script: " + std::strerror(EISDIR);
        readable = false;
    } else if (S_ISREG(info.st_mode) && info.st_size > static_cast<off_t>(SCRIPT_BYTES_MAX)) {
        error = name + ": larger than the " + decimal(SCRIPT_BYTES_MAX) + " bytes a script may hold";
        readable = false;
    }
    if (readable) {
        int from = descriptor;
        ByteSource source = {fillFromDescriptor, &from};
        readable = readScript(path, source, changes, error);
    }
    ::close(descriptor);
    return readable;
}

bool InputScript::read(const char* bytes, std::size_t size, const std::string& path,
                       std::vector<ScriptChange>& changes, std::string& error)
{
    MemoryBytes memory = {bytes, size};
    ByteSource source = {fillFromMemory, &memory};
    return readScript(path, source, changes, error);
}
