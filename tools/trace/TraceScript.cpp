/*
 * Reads a script of tick and button word pairs, one per line, into a list with strictly rising
 * ticks. Reading stops at the first bad line, with an error naming the path and line.
 */
#include "TraceScript.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string where(const std::string& path, int line)
{
    return path + ":" + std::to_string(line) + ": ";
}

bool parseTick(const std::string& text, long& tick)
{
    // Digits only, since strtol itself would accept leading spaces and a sign.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtol reports overflow only through errno and leaves it alone on success, so an old value
    // must be cleared first.
    errno = 0;
    char* end = nullptr;
    tick = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && tick >= 1;
}

// C notation as strtol with base 0 reads it: 16, 0x10, 020.
bool parseWord(const std::string& text, std::uint32_t& word)
{
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    // The wide type lets values above 0xFFFFFFFF be seen and refused. "08" fails too: the leading
    // 0 means octal, so parsing stops at the 8.
    if (errno != 0 || *end != '\0' || value < 0 || value > 0xFFFFFFFFLL) {
        return false;
    }
    word = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

// Entries are appended without clearing the list, and those read before a failure stay in it.
bool readScript(const std::string& path, std::vector<ScriptChange>& changes, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::string text;
    int number = 0;
    long lastTick = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        std::istringstream fields(text);
        std::string tickText;
        // A # counts only at the start of the first field; after a pair it is an extra field and
        // an error.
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
        // Starting from 0 lets any valid first tick through; a repeated tick is refused like an
        // earlier one.
        if (change.tick <= lastTick) {
            error = where(path, number) + "tick " + tickText + " is not after tick " +
                    std::to_string(lastTick);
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
    // The loop ends alike at the end of the file and on a read error; only bad() tells a cut-off
    // script from a complete one.
    if (in.bad()) {
        error = path + ": cannot read the script";
        return false;
    }
    return true;
}
