#ifndef ORVANDELLE_BLIT_CLIP_H
#define ORVANDELLE_BLIT_CLIP_H

// The part of a blit that lands inside the target's clip rectangle, worked
// out as SDL 1.2's SDL_BlitSurface does it (SDL_UpperBlit), so that our own
// blits cover exactly the pixels SDL's would. The rectangles arrive as SDL
// rectangles hold them: x and y as signed 16-bit numbers, width and height
// as unsigned 16-bit ones, so a record's int fields wrap as they always did
// (a width of -1 asks for 65535 columns and is cut to the source's edge).
struct BlitClip {
    int srcX, srcY;  // top-left of the source pixels that show
    int dstX, dstY;  // where that pixel lands on the target
    int width, height;

    // sourceWidth x sourceHeight: the whole source surface. (rectX, rectY,
    // rectWidth, rectHeight): the source rectangle asked for. (toX, toY):
    // its top-left on the target. (clipX, clipY, clipWidth, clipHeight): the
    // target's clip rectangle. Answers false when nothing shows.
    bool clip(int sourceWidth, int sourceHeight, short rectX, short rectY, unsigned short rectWidth,
              unsigned short rectHeight, short toX, short toY, int clipX, int clipY, int clipWidth,
              int clipHeight);
};

#endif
