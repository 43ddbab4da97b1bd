#include "MessageText.h"

namespace {

const char HEX_DIGITS[] = "0123456789ABCDEF";

// A byte that continues a UTF-8 character (10xxxxxx).
bool continuesCharacter(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The first MESSAGE_QUOTE_MAX bytes of `text` (fewer, to keep a UTF-8
// character whole), escaping the bytes `shown` refuses, and "..." when cut.
std::string quote(const std::string& text, bool (*shown)(unsigned char))
{
    std::size_t length = text.size();
    if (length > MESSAGE_QUOTE_MAX) {
        length = MESSAGE_QUOTE_MAX;
        while (length > 0 && continuesCharacter(static_cast<unsigned char>(text[length]))) {
            --length;
        }
    }
    std::string quoted;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (shown(byte)) {
            quoted += static_cast<char>(byte);
        } else {
            quoted += "\\x";
            quoted += HEX_DIGITS[byte >> 4];
            quoted += HEX_DIGITS[byte & 0xF];
        }
    }
    if (length < text.size()) {
        quoted += "...";
    }
    return quoted;
}

bool notControl(unsigned char byte)
{
    return byte >= 0x20 && byte != 0x7F;
}

bool printableAscii(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F;
}

}  // namespace

std::string MessageText::name(const std::string& text)
{
    return quote(text, notControl);
}

std::string MessageText::field(const std::string& text)
{
    return quote(text, printableAscii);
}
