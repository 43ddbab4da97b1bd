#include "InputScript.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string decimal(long value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string where(const std::string& path, int line)
{
    return path + ":" + decimal(line) + ": ";
}

bool parseTick(const std::string& text, long& tick)
{
    return InputScript::parseDecimal(text, tick) && tick >= 1;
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

// The next line without its LF, up to SCRIPT_LINE_MAX characters: false at
// the end of the input or when the line is longer (`tooLong` then set, the
// rest of it unread), so that a script that never ends a line is refused
// after a kilobyte rather than read into memory.
bool nextLine(std::istream& in, std::string& text, bool& tooLong)
{
    text.clear();
    tooLong = false;
    std::istream::int_type c = in.get();
    if (c == std::istream::traits_type::eof()) {
        return false;
    }
    for (; c != std::istream::traits_type::eof() && c != '\n'; c = in.get()) {
        if (text.size() == SCRIPT_LINE_MAX) {
            tooLong = true;
            return false;
        }
        text += static_cast<char>(c);
    }
    return true;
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
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    return read(in, path, changes, error);
}

bool InputScript::read(std::istream& in, const std::string& path, std::vector<ScriptChange>& changes,
                       std::string& error)
{
    std::string text;
    int number = 0;
    long lastTick = 0;
    bool tooLong = false;
    while (nextLine(in, text, tooLong)) {
        ++number;
        if (!text.empty() && text[text.size() - 1] == '\r') {
            text.erase(text.size() - 1);
        }
        // The numbers are read as C strings, which end at a zero byte: the
        // rest of the line would pass unread.
        if (text.find('\0') != std::string::npos) {
            error = where(path, number) + "a zero byte in the line";
            return false;
        }
        std::istringstream fields(text);
        std::string tickText;
        if (!(fields >> tickText) || tickText[0] == '#') {
            continue;
        }
        std::string wordText;
        std::string extra;
        if (!(fields >> wordText) || (fields >> extra)) {
            error = where(path, number) + "expected '<tick> <word>'";
            return false;
        }
        ScriptChange change;
        if (!parseTick(tickText, change.tick)) {
            error = where(path, number) + "bad tick '" + tickText + "' (a decimal number, at least 1)";
            return false;
        }
        if (change.tick <= lastTick) {
            error = where(path, number) + "tick " + tickText + " is not after tick " + decimal(lastTick);
            return false;
        }
        if (!parseWord(wordText, change.word)) {
            error = where(path, number) + "bad button word '" + wordText +
                    "' (a number from 0 to 0xFFFFFFFF)";
            return false;
        }
        lastTick = change.tick;
        changes.push_back(change);
    }
    if (tooLong) {
        error = where(path, number + 1) + "line longer than " +
                decimal(static_cast<long>(SCRIPT_LINE_MAX)) + " characters";
        return false;
    }
    if (in.bad()) {
        error = path + ": cannot read the script";
        return false;
    }
    return true;
}
