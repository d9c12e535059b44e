#pragma once
// The program's pictures, compiled in as pixels (premultiplied ARGB, 32 bits
// a pixel), from the PNGs drawn at build time.

struct EmbeddedPicture {
    const char* name;  // e.g. "icon48", "spara16"
    int width;
    int height;
    int bytesPerLine;
    const unsigned char* pixels;
};

// Ends with an entry whose name is null.
extern const EmbeddedPicture EmbeddedPictures[];
