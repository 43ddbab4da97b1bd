/*
 * Turns text into pictures from glyph grids that are checked once, on construction. Measuring and
 * drawing both look glyphs up the same way and use the same gaps, so a rendered text exactly fills
 * the width measured for it. A character without a glyph throws in either.
 */
#include "BitmapFont.h"

#include <cctype>
#include <stdexcept>

BitmapFont::BitmapFont(int height, int spacing, const std::map<char, std::vector<const char*>>& source)
    : glyphHeight(height), spacing(spacing)
{
    for (const auto& entry : source) {
        std::vector<std::string> rows(entry.second.begin(), entry.second.end());
        if (static_cast<int>(rows.size()) != height) {
            throw std::runtime_error(std::string("glyph '") + entry.first + "' has the wrong height");
        }
        // Equal row lengths let the width of row 0 stand for the whole glyph later.
        for (const std::string& row : rows) {
            if (row.size() != rows[0].size()) {
                throw std::runtime_error(std::string("glyph '") + entry.first + "' has ragged rows");
            }
        }
        glyphs[entry.first] = rows;
    }
}

const std::vector<std::string>& BitmapFont::glyph(char c) const
{
    // Lookup is in upper case, so glyphs must be keyed by capitals. The unsigned char cast keeps
    // toupper defined for negative chars.
    const auto found = glyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (found == glyphs.end()) {
        throw std::runtime_error(std::string("no glyph for '") + c + "'");
    }
    return found->second;
}

int BitmapFont::textWidth(const std::string& text, int extraSpacing) const
{
    int width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += static_cast<int>(glyph(text[i])[0].size());
        // Gaps go between letters only: two 5-wide letters with spacing 1 measure 5 + 1 + 5 = 11.
        if (i + 1 < text.size()) {
            width += spacing + extraSpacing;
        }
    }
    return width;
}

Image BitmapFont::render(const std::string& text, Rgba ink, int extraSpacing) const
{
    Image out(textWidth(text, extraSpacing), glyphHeight);
    int x = 0;
    for (char c : text) {
        const std::vector<std::string>& rows = glyph(c);
        for (int y = 0; y < glyphHeight; ++y) {
            for (size_t i = 0; i < rows[y].size(); ++i) {
                if (rows[y][i] == '#') {
                    out.set(x + static_cast<int>(i), y, ink);
                }
            }
        }
        x += static_cast<int>(rows[0].size()) + spacing + extraSpacing;
    }
    return out;
}
