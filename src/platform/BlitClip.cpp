#include "BlitClip.h"

namespace {

// One axis of SDL_UpperBlit's clipping: the source span against the source
// surface, then the target span against the clip span. The axes do not
// meet, so one after the other gives SDL's answer. `corner` stays a 16-bit
// number throughout, as in SDL's rectangle: moving it may wrap.
int clipAxis(int sourceLength, short rectStart, unsigned short rectLength, short& corner, int clipStart,
             int clipLength, int& start)
{
    start = rectStart;
    int length = rectLength;
    if (start < 0) {
        length += start;
        corner = static_cast<short>(corner - start);
        start = 0;
    }
    if (sourceLength - start < length) {
        length = sourceLength - start;
    }
    const int before = clipStart - corner;
    if (before > 0) {
        length -= before;
        corner = static_cast<short>(corner + before);
        start += before;
    }
    const int after = corner + length - clipStart - clipLength;
    if (after > 0) {
        length -= after;
    }
    return length;
}

}  // namespace

bool BlitClip::clip(int sourceWidth, int sourceHeight, short rectX, short rectY,
                    unsigned short rectWidth, unsigned short rectHeight, short toX, short toY,
                    int clipX, int clipY, int clipWidth, int clipHeight)
{
    short cornerX = toX;
    short cornerY = toY;
    const int w = clipAxis(sourceWidth, rectX, rectWidth, cornerX, clipX, clipWidth, srcX);
    const int h = clipAxis(sourceHeight, rectY, rectHeight, cornerY, clipY, clipHeight, srcY);
    if (w <= 0 || h <= 0) {
        return false;
    }
    dstX = cornerX;
    dstY = cornerY;
    width = w;
    height = h;
    return true;
}
