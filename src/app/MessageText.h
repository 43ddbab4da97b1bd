#ifndef ORVANDELLE_MESSAGE_TEXT_H
#define ORVANDELLE_MESSAGE_TEXT_H

// Text quoted in the one-line messages of the game and its tools: a file
// name or argument the user gave, or a field of a file the game reads. A
// name may be as long as the system takes (an argument of 128 KiB), a field
// as long as a script line, and either may hold any byte; the message
// stays one short line.

#include <cstddef>
#include <string>

// The most bytes of a name or field a message quotes; a longer one is cut
// there and "..." follows.
const std::size_t MESSAGE_QUOTE_MAX = 200;

class MessageText {
public:
    // A user-given name: control bytes as \xNN, so that it stays on its
    // line; other bytes as they are, a name in UTF-8 reading as itself.
    // Cut between characters.
    static std::string name(const std::string& text);
    // A field of a file: every byte outside printable ASCII as \xNN, so
    // that an invisible one (a byte-order mark, a control byte) shows.
    static std::string field(const std::string& text);
};

#endif
