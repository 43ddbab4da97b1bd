/*
 * Builds the sprite sheet by pairing drawn pictures with the rectangles of SHEET_RECTS, and draws
 * an enlarged, numbered view of the result. spriteSheet() pools the three sprite maps and takes
 * each picture out of the pool as it is placed, so a rectangle without a picture and a picture
 * without a rectangle both end in std::runtime_error. contactSheet() works from the finished sheet
 * and walks the same table again, so its numbers are table positions counted from one.
 */
#include "SpriteSheet.h"

#include <map>
#include <stdexcept>
#include <string>

#include "BitmapFont.h"
#include "Palette.h"
#include "SheetRect.h"
#include "SpriteArt.h"

Image spriteSheet()
{
    std::map<std::string, Image> pictures = playFieldSprites();
    // map::insert leaves an existing entry alone, so for a name in several sets the play field's
    // picture wins, then the panel's.
    for (auto& entry : panelSprites()) {
        pictures.insert(entry);
    }
    for (auto& entry : titleSprites()) {
        pictures.insert(entry);
    }
    Image sheet(SHEET_SIZE, SHEET_SIZE);
    for (const SheetRect& r : SHEET_RECTS) {
        const auto found = pictures.find(r.name);
        if (found == pictures.end()) {
            throw std::runtime_error(std::string("no picture drawn for ") + r.name);
        }
        const Image& picture = found->second;
        // Nothing is scaled or cropped to fit: the drawn size must equal the table's exactly.
        if (picture.width() != r.w || picture.height() != r.h) {
            throw std::runtime_error(std::string(r.name) + " is drawn " + std::to_string(picture.width()) + " x " +
                                     std::to_string(picture.height()) + ", its place is " + std::to_string(r.w) +
                                     " x " + std::to_string(r.h));
        }
        sheet.paste(picture, r.x, r.y);
        // The erase comes last because picture refers into the map. A name listed twice in the
        // table therefore fails on its second turn.
        pictures.erase(found);
    }
    if (!pictures.empty()) {
        throw std::runtime_error("picture without a place on the sheet: " + pictures.begin()->first);
    }
    return sheet;
}

Image contactSheet(const Image& sheet)
{
    const int zoom = 3;
    const int legendWidth = 230;
    const int size = sheet.width() * zoom;
    Image out(size + legendWidth, size, rgb(16, 16, 24));
    // Transparent pixels as a dark checkerboard, so the key grey is not
    // mistaken for a colour of the art.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division repeats each sheet pixel as a 3 x 3 block: columns 0 to 2 all read
            // sheet column 0.
            const Rgba c = sheet.at(x / zoom, y / zoom);
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            out.set(x, y, c.a != 0 ? c : (light ? rgb(40, 40, 52) : rgb(28, 28, 38)));
        }
    }
    const BitmapFont& font = BitmapFont::narrow();
    const Rgba frames[] = {rgb(255, 60, 60), rgb(60, 255, 120), rgb(255, 220, 40), rgb(60, 180, 255),
                           rgb(255, 90, 255)};
    int index = 0;
    for (const SheetRect& r : SHEET_RECTS) {
        const Rgba frame = frames[index % 5];
        const int x0 = r.x * zoom, y0 = r.y * zoom;
        // The -1 keeps the far edges inside the rectangle: x 10 and width 16 give columns 30 to
        // 77, which is 48 pixels.
        const int x1 = (r.x + r.w) * zoom - 1, y1 = (r.y + r.h) * zoom - 1;
        for (int x = x0; x <= x1; ++x) {
            out.set(x, y0, frame);
            out.set(x, y1, frame);
        }
        for (int y = y0; y <= y1; ++y) {
            out.set(x0, y, frame);
            out.set(x1, y, frame);
        }
        const std::string number = std::to_string(index + 1);
        const Image tag = font.render(number, rgb(0, 0, 0));
        // In the bottom-right corner, where most pictures leave room.
        const int tx = x1 - tag.width() - 2, ty = y1 - tag.height() - 2;
        out.fillRect(tx - 1, ty - 1, tag.width() + 2, tag.height() + 2, frame);
        out.paste(tag, tx, ty);

        const std::string line = number + " " + r.name + " " + std::to_string(r.x) + "," + std::to_string(r.y) +
                                 " " + std::to_string(r.w) + "X" + std::to_string(r.h);
        const int ly = 8 + index * 12;
        out.fillRect(size + 6, ly, 6, 7, frame);
        out.paste(font.render(line, rgb(220, 224, 236)), size + 16, ly);
        ++index;
    }
    return out;
}
