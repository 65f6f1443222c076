// Bakes distance-field glyphs with stb_truetype. The library is compiled here, private to this
// file, so no other part of the program can clash with its symbols.
#include "engine/render/internal/Font.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qf::internal {

// Turns a TrueType file into a set of distance-field glyphs and splits UTF-8 text into the code
// points used to look characters up. BakeFont is the entry: it returns a cached font or reads the
// file and passes the bytes to Bake, which measures and draws each listed code point that the font
// has. Sizes are in pixels at the bake size. The cache and its lock are shared by the whole
// process, and the finished fonts are const, so callers can share them.
const char* const kDefaultRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {
constexpr float kBakeSize = 44;
constexpr int kPadding = 6;
// The value stored exactly on the outline; larger values lie inside the glyph and smaller ones
// outside.
constexpr unsigned char kOnEdge = 128;

std::vector<uint32_t> Codepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    // Starts at 160 because 127 to 159 are control codes with nothing to draw.
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                       0x2191u, 0x2192u, 0x2193u, 0x25B6u, 0x2605u, 0x2665u, 0x2713u, 0x00D7u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

std::shared_ptr<const BakedFont> Bake(const std::vector<unsigned char>& data, const std::string& path,
                                      std::string& error) {
    stbtt_fontinfo info;
    // The size test must come first: a TrueType header takes 12 bytes, and the library is given no
    // length to check against.
    if (data.size() < 12 || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "font file " + path + " is not a TrueType font";
        return nullptr;
    }
    auto font = std::make_shared<BakedFont>();
    font->path = path;
    font->bakeSize = kBakeSize;
    // How much a sample, scaled to 0..1, changes per baked pixel: 128 / 6 / 255 is about 0.084. It
    // must follow the distanceScale below.
    font->distancePerPixel = float(kOnEdge) / float(kPadding) / 255.0f;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font->ascent = float(ascent) * scale;
    font->descent = float(descent) * scale;
    font->lineGap = float(gap) * scale;
    // About 21.3 steps per pixel, so the value falls from 128 on the edge to 0 at 6 pixels out,
    // just where the padding ends.
    const float distanceScale = float(kOnEdge) / float(kPadding);
    for (uint32_t cp : Codepoints()) {
        if (cp != 32 && stbtt_FindGlyphIndex(&info, int(cp)) == 0) continue;  // not in this font
        GlyphBitmap g;
        g.codepoint = cp;
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, int(cp), &advance, &bearing);
        g.advance = float(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetCodepointSDF(&info, scale, int(cp), kPadding, kOnEdge, distanceScale, &w, &h, &xoff, &yoff);
        // A glyph without an outline, such as the space, gets no bitmap but is still stored, since
        // its advance moves the pen.
        if (sdf) {
            g.width = w;
            g.height = h;
            g.xOffset = float(xoff);
            g.yOffset = float(yoff);
            g.distance.assign(sdf, sdf + size_t(w) * size_t(h));
            stbtt_FreeSDF(sdf, nullptr);
        }
        font->glyphs.push_back(std::move(g));
    }
    return font;
}
}  // namespace

// Returns the shared font for a path, or null with the reason in error. The lock is held through
// reading and baking, so two threads asking for one path bake it once, though requests for other
// paths wait too.
std::shared_ptr<const BakedFont> BakeFont(const std::string& path, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const BakedFont>> baked;
    std::lock_guard lock(mutex);
    if (auto it = baked.find(path); it != baked.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file " + path + " cannot be read (install fonts-dejavu-core)";
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = Bake(data, path, error);
    // Failures are not cached, so a later call tries the file again.
    if (font) baked[path] = font;
    return font;
}

// Reads one code point and moves i past it; i must be below text.size() on entry. Malformed input
// yields 0xFFFD, and at least one byte is always consumed, so a loop over the text ends. Example:
// E2 82 AC gives 2, then 0x82, then 0x20AC.
uint32_t NextCodepoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload: five bits for one following byte, four for two and three for
    // three.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call starts on it and a
        // valid character there isn't lost.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

}  // namespace qf::internal
