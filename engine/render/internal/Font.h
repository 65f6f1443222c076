// Text glyphs as signed distance fields, baked once from a TrueType font with stb_truetype, so
// one small bitmap per glyph draws sharp text at every size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qf::internal {

struct GlyphBitmap {
    uint32_t codepoint = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> distance;  // rows from the top; 128 on the outline
    // From the pen on the baseline to the bitmap's top-left corner, bake pixels (y down).
    float xOffset = 0, yOffset = 0;
    float advance = 0;
};

struct BakedFont {
    std::string path;
    float bakeSize = 0;  // pixels per em of the bitmaps
    // How much the distance value (0..1, 0.5 on the edge) falls per bake pixel outside a letter.
    float distancePerPixel = 0;
    float ascent = 0, descent = 0, lineGap = 0;  // bake pixels; descent is negative
    std::vector<GlyphBitmap> glyphs;
};

// The glyphs the game's texts use: printable ASCII, Latin-1 and a few symbols. Results are kept
// for the process, so a second renderer does not bake again. Null with `error` when the file
// cannot be read or is not a font.
std::shared_ptr<const BakedFont> BakeFont(const std::string& path, std::string& error);

// The default fonts (DejaVu Sans from fonts-dejavu-core).
extern const char* const kDefaultRegularFont;
extern const char* const kDefaultBoldFont;

// Decodes one UTF-8 sequence at text[i], advancing i; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace qf::internal
