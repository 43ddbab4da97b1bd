#ifndef ORVANDELLE_BITMAP_FONT_H
#define ORVANDELLE_BITMAP_FONT_H

#include <map>
#include <string>
#include <vector>

#include "Image.h"

// A proportional pixel font: each glyph is a grid where '#' is ink.
class BitmapFont {
public:
    BitmapFont(int height, int spacing, const std::map<char, std::vector<const char*>>& glyphs);

    int height() const { return glyphHeight; }
    // extraSpacing widens the gap between letters, e.g. for bold text.
    int textWidth(const std::string& text, int extraSpacing = 0) const;
    // The text in one colour on a transparent picture exactly as large as the text.
    Image render(const std::string& text, Rgba ink, int extraSpacing = 0) const;

    // Letters 4 pixels wide (M, V, W, Y 5), 7 high: panel labels and notes.
    static const BitmapFont& narrow();
    // Letters 5 pixels wide, 7 high: title texts and the score digits.
    static const BitmapFont& regular();

private:
    const std::vector<std::string>& glyph(char c) const;

    int glyphHeight;
    int spacing;
    std::map<char, std::vector<std::string>> glyphs;
};

#endif
