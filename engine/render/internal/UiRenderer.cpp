// The UI pass: packs sprites and glyphs into one atlas, turns the UI's draw list into quads and
// fans, and draws them all at once over the scene.
#include "engine/render/internal/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/Shaders.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace qf::internal {

namespace {
// Red goes into the lowest byte, so on a little-endian machine the bytes lie in memory as r, g, b,
// a, the order vertex attribute 2 reads. Clamping first keeps a value above 1 from spilling into
// the next channel. Example: (1, 0.5, 0, 1) gives 0xFF0080FF, since 127.5 rounds to 128.
uint32_t Pack(Color c) {
    auto b = [](float v) { return uint32_t(std::lround(math::Clamp01(v) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

// Blocks waiting for a place in the atlas.
struct Block {
    // Both sizes count kPad on each side, so the content itself starts at (x + kPad, y + kPad).
    int width, height;  // including padding
    int x = 0, y = 0;
    int kind;  // 0 white, 1 sprite, 2 regular glyph, 3 bold glyph
    // Position in Sprites::All() for kind 1 and in the face's baked glyphs for kinds 2 and 3; the
    // white block does not use it.
    size_t index;
};

// Fills rows from left to right and opens a new row under the tallest block of the last one.
// Blocks should come tallest first, so that little height is wasted in a row. With size 512 and
// widths 300, 200 and 100, the third block starts a new row because 500 + 100 exceeds 512. On
// false some blocks already hold positions from the failed try; a later try overwrites them.
bool ShelfPack(std::vector<Block*>& blocks, int size) {
    int x = 0, y = 0, shelf = 0;
    for (Block* b : blocks) {
        if (x + b->width > size) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // Tested after the wrap, so the height is checked against the row the block would really
        // use. A block wider than the atlas fails even on an empty row.
        if (b->width > size || y + b->height > size) return false;
        b->x = x;
        b->y = y;
        x += b->width;
        shelf = std::max(shelf, b->height);
    }
    return true;
}

// Transparent pixels kept on every side of a block, so linear filtering at its border does not
// pick up a neighbour.
constexpr int kPad = 2;
}  // namespace

// Returns null for a character the face lacks; callers then try '?'. The pointer goes into tables
// that RebuildAtlas refills, so it must not be kept across a rebuild.
const UiRenderer::Glyph* UiRenderer::FontFace::Find(uint32_t cp) const {
    // The table has a slot for each code below 256, so a missing glyph shows as one with neither
    // advance nor bitmap. A space has no bitmap but does have an advance and is found. Before the
    // first rebuild the table is empty and the search falls through to `extra`.
    if (cp < latin.size()) return latin[cp].advance > 0 || latin[cp].hasBitmap ? &latin[cp] : nullptr;
    // The binary search relies on RebuildAtlas sorting `extra` by code point.
    auto it = std::lower_bound(extra.begin(), extra.end(), cp, [](const auto& e, uint32_t c) { return e.first < c; });
    return it != extra.end() && it->first == cp ? &it->second : nullptr;
}

// Needs a current GL context. Only a failed program makes it return false; missing fonts are
// logged and images still work. The atlas gets just a name here, as its pixels are uploaded by the
// first Render.
bool UiRenderer::Init(std::string& error) {
    program = gl::BuildProgram("ui", shaders::kUiVertex, shaders::kUiFragment, error);
    if (!program) return false;
    screenSizeUniform = gl::Uniform(program, "uScreenSize");
    atlasUniform = gl::Uniform(program, "uAtlas");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Bound while the vertex array is bound, because the vertex array records the element buffer.
    // Each glVertexAttribPointer below likewise records the buffer bound to GL_ARRAY_BUFFER at
    // that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1, which undoes Pack for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    glGenTextures(1, &atlas);
    std::string fontError;
    if (!LoadFonts(kDefaultRegularFont, kDefaultBoldFont, fontError))
        PlatformLog::Error("ui text: " + fontError + "; texts are not drawn");
    return true;
}

// Must run while the GL context that made these objects is still current.
UiRenderer::~UiRenderer() {
    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteTextures(1, &atlas);
}

// Bakes both fonts before replacing either, so a failure leaves the present pair in use. The glyph
// tables and the atlas keep describing the old fonts until the next Render sees atlasDirty.
bool UiRenderer::LoadFonts(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    auto r = BakeFont(regularPath, error);
    if (!r) return false;
    auto b = BakeFont(boldPath, error);
    if (!b) return false;
    regular.baked = std::move(r);
    bold.baked = std::move(b);
    atlasDirty = true;
    return true;
}

// Works in four steps: list the blocks, pack them, copy their pixels while recording regions, and
// upload. Regions, glyph tables and texture are replaced together, since coordinates from one
// layout are meaningless in another.
void UiRenderer::RebuildAtlas() {
    const auto& all = Sprites::All();
    std::vector<Block> blocks;
    blocks.push_back({4 + 2 * kPad, 4 + 2 * kPad, 0, 0, 0, 0});
    for (size_t i = 0; i < all.size(); ++i)
        blocks.push_back({all[i].texture->Width() + 2 * kPad, all[i].texture->Height() + 2 * kPad, 0, 0, 1, i});
    FontFace* faces[2] = {&regular, &bold};
    for (int f = 0; f < 2; ++f)
        if (faces[f]->baked)
            for (size_t i = 0; i < faces[f]->baked->glyphs.size(); ++i) {
                const GlyphBitmap& g = faces[f]->baked->glyphs[i];
                // Glyphs without pixels, such as the space, take no room in the atlas; their
                // advance is still recorded further down.
                if (g.width > 0) blocks.push_back({g.width + 2 * kPad, g.height + 2 * kPad, 0, 0, 2 + f, i});
            }
    // Points into `blocks`, so nothing may be added to that vector from here on: growing it would
    // move the elements. Sorting pointers leaves the blocks themselves in place.
    std::vector<Block*> order;
    order.reserve(blocks.size());
    for (Block& b : blocks) order.push_back(&b);
    std::stable_sort(order.begin(), order.end(), [](Block* a, Block* b) { return a->height > b->height; });
    // Each try packs everything anew in a square of twice the side: 512, 1024 and so on up to
    // 8192.
    int size = 512;
    while (!ShelfPack(order, size) && size < 8192) size *= 2;

    // Zero-filled, which makes the padding and unused space transparent.
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 0);
    auto region = [&](const Block& b, int w, int h) {
        Region r;
        // uv0 is the top-left of the content and uv1 its bottom-right, both without padding. A 4
        // pixel wide block at x = 0 in a 512 atlas spans 2 / 512 to 6 / 512.
        r.uv0 = Vector2(float(b.x + kPad), float(b.y + kPad)) / float(size);
        r.uv1 = Vector2(float(b.x + kPad + w), float(b.y + kPad + h)) / float(size);
        r.size = {float(w), float(h)};
        return r;
    };
    sprites.clear();
    for (FontFace* face : faces) {
        // Filled with empty glyphs even for a face that is not baked, so Find reports every
        // character as missing instead of returning old entries.
        face->latin.assign(256, Glyph{});
        face->extra.clear();
        if (!face->baked) continue;
        for (const GlyphBitmap& g : face->baked->glyphs) {
            Glyph glyph;
            // Metrics are entered for every glyph first; the block loop below adds the region only
            // to those with a bitmap.
            glyph.offset = {g.xOffset, g.yOffset};
            glyph.advance = g.advance;
            if (g.codepoint < 256)
                face->latin[g.codepoint] = glyph;
            else
                face->extra.emplace_back(g.codepoint, glyph);
        }
    }
    for (const Block& b : blocks) {
        uint8_t* base = &pixels[(size_t(b.y + kPad) * size_t(size) + size_t(b.x + kPad)) * 4];
        if (b.kind == 0) {
            for (int y = 0; y < 4; ++y) std::fill_n(base + size_t(y) * size_t(size) * 4, 16, uint8_t(255));
            whiteRegion = region(b, 4, 4);
            // Both corners collapse to the middle of the white block. However large the rectangle
            // drawn with it, filtering then reads only white pixels and never the transparent
            // padding.
            whiteRegion.uv0 = whiteRegion.uv1 = (whiteRegion.uv0 + whiteRegion.uv1) * 0.5f;
        } else if (b.kind == 1) {
            const Sprite& s = all[b.index];
            const Texture& t = *s.texture;
            // Texture rows run from the bottom; atlas rows from the top.
            for (int y = 0; y < t.Height(); ++y)
                std::copy_n(&t.Pixels()[size_t(t.Height() - 1 - y) * size_t(t.Width()) * 4], size_t(t.Width()) * 4,
                            base + size_t(y) * size_t(size) * 4);
            Region r = region(b, t.Width(), t.Height());
            r.border = s.border;
            r.pixelsPerUnit = s.pixelsPerUnit;
            // If two sprites share a name, the later one in the list wins.
            sprites[s.name] = r;
        } else {
            FontFace& face = *faces[b.kind - 2];
            const GlyphBitmap& g = face.baked->glyphs[b.index];
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    uint8_t* p = base + (size_t(y) * size_t(size) + size_t(x)) * 4;
                    // Colour is white throughout and the distance sits in alpha, the only channel
                    // the shader reads for glyphs.
                    p[0] = p[1] = p[2] = 255;
                    p[3] = g.distance[size_t(y) * size_t(g.width) + size_t(x)];
                }
            // Always found, because the loop above entered each glyph of a baked face. The search
            // is linear as `extra` is sorted only after this loop; sorting matters to Find, not
            // here.
            Glyph* glyph = nullptr;
            if (g.codepoint < 256)
                glyph = &face.latin[g.codepoint];
            else
                for (auto& e : face.extra)
                    if (e.first == g.codepoint) glyph = &e.second;
            glyph->region = region(b, g.width, g.height);
            glyph->hasBitmap = true;
        }
    }
    for (FontFace* face : faces)
        std::sort(face->extra.begin(), face->extra.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });

    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter expects mipmaps. None are uploaded, so without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlasSize = size;
    // Render compares this with the current version to notice that the sprites have changed.
    atlasSpriteVersion = Sprites::Version();
    atlasDirty = false;
}

// Never fails: an unknown name gets the white region, and the warning appears once per name rather
// than every frame. The reference is valid until the next RebuildAtlas.
const UiRenderer::Region& UiRenderer::SpriteRegion(const std::string& name) {
    if (name.empty()) return whiteRegion;
    auto it = sprites.find(name);
    if (it != sprites.end()) return it->second;
    if (std::find(warnedSprites.begin(), warnedSprites.end(), name) == warnedSprites.end()) {
        warnedSprites.push_back(name);
        PlatformLog::Warning("ui image: no sprite named \"" + name + "\"; drawing a plain rectangle");
    }
    return whiteRegion;
}

// Four shared vertices and two triangles. `base` is taken before the vertices are added: with 8
// present, the indices are 8, 9, 10 and 8, 10, 11.
void UiRenderer::Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, uint32_t color, float mode) {
    // p0 bottom-left with uv0, p1 top-right with uv1.
    uint32_t base = uint32_t(vertices.size());
    vertices.push_back({p0, uv0, color, mode});
    vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, color, mode});
    vertices.push_back({p1, uv1, color, mode});
    vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, color, mode});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The fill type is tested before the border, so a filled image stretches its sprite even if that
// has a border.
void UiRenderer::AddImage(const UiDrawItem& item) {
    const Image& image = *item.image;
    const Region& r = SpriteRegion(image.sprite);
    if (image.type == Image::Type::Filled) {
        if (image.fillMethod == Image::FillMethod::Radial360)
            AddRadial(item, r);
        else
            AddFilled(item, r);
    } else if (r.border != Vector4(0)) {
        AddSliced(item, r);
    } else {
        // The v values are swapped because uv0.y is the sprite's top row, while the rectangle's
        // min is its bottom-left corner.
        Quad(item.rect.min, item.rect.max, {r.uv0.x, r.uv1.y}, {r.uv1.x, r.uv0.y}, Pack(item.color), 0);
    }
}

// Draws up to nine quads: corners keep their size, edges stretch along one axis and the middle
// along both.
void UiRenderer::AddSliced(const UiDrawItem& item, const Region& r) {
    // Borders keep their size in canvas units; a rectangle too small for them shrinks them evenly.
    Vector2 size = item.rect.Size();
    // x, y, z, w are left, bottom, right, top. Sprite pixels become canvas units and then screen
    // pixels: a 16 pixel border at 2 pixels per unit and scale 1.5 is 12 wide.
    Vector4 b = r.border / r.pixelsPerUnit * item.scale.x;
    // Two 12 pixel borders in an 18 pixel wide rectangle give 18 / 24 = 0.75, so each shrinks to 9
    // and the middle column vanishes. One factor serves both axes to keep the corners'
    // proportions. The small floor avoids dividing by zero on an axis without borders.
    float fit = std::min({1.0f, size.x / std::max(b.x + b.z, 1e-3f), size.y / std::max(b.y + b.w, 1e-3f)});
    b *= fit;
    const float xs[4] = {item.rect.min.x, item.rect.min.x + b.x, item.rect.max.x - b.z, item.rect.max.x};
    const float ys[4] = {item.rect.min.y, item.rect.min.y + b.y, item.rect.max.y - b.w, item.rect.max.y};
    // Texture coordinates per sprite pixel. The cuts in the texture use the full border, so a
    // shrunk corner still shows its whole picture.
    Vector2 texel = (r.uv1 - r.uv0) / r.size;
    const float us[4] = {r.uv0.x, r.uv0.x + r.border.x * texel.x, r.uv1.x - r.border.z * texel.x, r.uv1.x};
    // v runs down the atlas: the bottom row of the sprite is at uv1.y.
    const float vs[4] = {r.uv1.y, r.uv1.y - r.border.y * texel.y, r.uv0.y + r.border.w * texel.y, r.uv0.y};
    uint32_t color = Pack(item.color);
    // Columns or rows without extent are skipped, as when the borders use up the whole rectangle.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, 0);
}

// Cuts the rectangle and its texture coordinates by the same share, so the sprite is revealed
// rather than squeezed.
void UiRenderer::AddFilled(const UiDrawItem& item, const Region& r) {
    const Image& image = *item.image;
    float f = image.FillAmount();
    Vector2 p0 = item.rect.min, p1 = item.rect.max;
    Vector2 uvBottomLeft{r.uv0.x, r.uv1.y}, uvTopRight{r.uv1.x, r.uv0.y};
    Vector2 q0 = p0, q1 = p1, t0 = uvBottomLeft, t1 = uvTopRight;
    int axis = image.fillMethod == Image::FillMethod::Horizontal ? 0 : 1;
    if (image.fillOrigin == 0) {
        // Origin 0 keeps the left or bottom edge fixed: 200 pixels at f = 0.25 end 50 pixels from
        // p0.
        q1[axis] = glm::mix(p0[axis], p1[axis], f);
        t1[axis] = glm::mix(uvBottomLeft[axis], uvTopRight[axis], f);
    } else {
        // Any other origin keeps the right or top edge fixed and moves the near one: at f = 0.25
        // it starts at 150 of 200 pixels.
        q0[axis] = glm::mix(p1[axis], p0[axis], f);
        t0[axis] = glm::mix(uvTopRight[axis], uvBottomLeft[axis], f);
    }
    Quad(q0, q1, t0, t1, Pack(item.color), 0);
}

// Builds a triangle fan from the centre along the rectangle's edge. Position and texture
// coordinate use the same unit-square point, which keeps the picture undistorted.
void UiRenderer::AddRadial(const UiDrawItem& item, const Region& r) {
    const Image& image = *item.image;
    float fill = image.FillAmount();
    const float startByOrigin[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = startByOrigin[std::clamp(image.fillOrigin, 0, 3)];
    // Angles grow counter-clockwise with y pointing up, so a clockwise fill sweeps through
    // negative ones.
    float sweep = 360 * fill * (image.fillClockwise ? -1.0f : 1.0f);
    Vector2 centre = item.rect.Center(), half = item.rect.Size() * 0.5f;
    // uvHalf.y is negative, since going up on the screen means a smaller v in the atlas.
    Vector2 uvCentre = (r.uv0 + r.uv1) * 0.5f, uvHalf{(r.uv1.x - r.uv0.x) * 0.5f, (r.uv0.y - r.uv1.y) * 0.5f};
    uint32_t color = Pack(item.color);
    // Points on the edge of the unit square at an angle, so the fill covers the rectangle exactly.
    auto edge = [](float degrees) {
        float a = glm::radians(degrees);
        Vector2 d{std::cos(a), std::sin(a)};
        // Scales the direction until its larger component is 1: 45 degrees gives (1, 1), and 30
        // degrees gives about (1, 0.577).
        return d / std::max(std::abs(d.x), std::abs(d.y));
    };
    uint32_t first = uint32_t(vertices.size());
    vertices.push_back({centre, uvCentre, color, 0});
    // Half a turn takes 180 / 6 = 30 steps. The minimum of 2 also covers an empty fill, whose
    // triangles all have no area.
    const int steps = std::max(2, int(std::ceil(std::abs(sweep) / 6)));
    float previous = start;
    for (int s = 0; s <= steps; ++s) {
        float a = start + sweep * float(s) / float(steps);
        // A square corner (45 + 90 k degrees) between two samples gets its own point, or the
        // fill would cut it off; samples are 6 degrees apart, so there is at most one.
        if (s > 0) {
            float lo = std::min(previous, a), hi = std::max(previous, a);
            // The first corner at or above `lo`. Between -132 and -138, lo is -138, (-138 - 45) /
            // 90 is about -2.03, its ceiling is -2 and the corner is -135. The strict comparison
            // below avoids a second point when a sample lies on the corner itself.
            float corner = 45 + 90 * std::ceil((lo - 45) / 90);
            if (corner > lo && corner < hi) {
                Vector2 e = edge(corner);
                vertices.push_back({centre + e * half, uvCentre + e * uvHalf, color, 0});
            }
        }
        Vector2 e = edge(a);
        vertices.push_back({centre + e * half, uvCentre + e * uvHalf, color, 0});
        previous = a;
    }
    // Every neighbouring pair of edge points forms a triangle with the centre. The fan must be the
    // last thing in `vertices`, as the loop runs to its end.
    for (uint32_t i = first + 1; i + 1 < uint32_t(vertices.size()); ++i)
        indices.insert(indices.end(), {first, i, i + 1});
}

// `begin` and `end` are byte offsets and must lie on character boundaries; NextCodepoint moves i
// forward. The '?' fallback matches GlyphQuads, so measured and drawn widths agree.
float UiRenderer::Measure(const FontFace& face, const std::string& text, size_t begin, size_t end, float scale) const {
    float w = 0;
    for (size_t i = begin; i < end;) {
        const Glyph* g = face.Find(NextCodepoint(text, i));
        if (!g) g = face.Find('?');
        if (g) w += g->advance * scale;
    }
    return w;
}

// Leaves byte ranges and widths in `lines`, which the next call overwrites. With advances of 10
// and a limit of 35, "aa bb" reaches 40 at the first b, so the line is cut at the space with width
// 20 and the second line starts at offset 3.
void UiRenderer::BreakLines(const FontFace& face, const std::string& text, float scale, float maxWidth) {
    // Greedy word wrap; a word longer than the line stays whole and overflows.
    lines.clear();
    size_t lineStart = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            // The newline belongs to neither line, and two in a row yield an empty line that still
            // takes up height.
            lines.push_back({lineStart, at, width});
            lineStart = i;
            lastSpace = std::string::npos;
            width = 0;
            continue;
        }
        const Glyph* g = face.Find(cp);
        if (!g) g = face.Find('?');
        float advance = g ? g->advance * scale : 0;
        // A space never causes a break itself, so spaces at a line's end may pass the limit. The
        // width before it is saved because a break here drops the space.
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        } else if (width + advance > maxWidth && lastSpace != std::string::npos) {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            // Measures what was already read after the space, including the current character.
            // Hence the `continue`: adding its advance again would count it twice.
            width = Measure(face, text, lineStart, i, scale);
            lastSpace = std::string::npos;
            continue;
        }
        width += advance;
    }
    // Runs for empty text too, so `lines` always holds at least one entry.
    lines.push_back({lineStart, text.size(), width});
}

void UiRenderer::AddText(const UiDrawItem& item) {
    const Text& t = *item.text;
    // Large texts (titles, counters) use the bold face; the switch is in canvas units, so a
    // text keeps its face whatever the window size.
    const FontFace& face = t.fontSize >= 40 ? bold : regular;
    if (!face.baked) return;
    float pixels = t.fontSize * item.scale.y;
    if (pixels < 1) return;
    // Converts bake pixels to screen pixels; metrics, advances and bitmap sizes all go through
    // this one factor.
    float s = pixels / face.baked->bakeSize;
    float lineHeight = (face.baked->ascent - face.baked->descent + face.baked->lineGap) * s;
    // The half pixel of slack keeps rounding from wrapping a text whose rectangle is just as wide
    // as the text.
    BreakLines(face, t.text, s, item.rect.Size().x + 0.5f);
    float block = lineHeight * float(lines.size());
    // Alignment counts row by row from the top left: 5 gives column 2 and row 1, the middle right.
    int column = int(t.alignment) % 3, row = int(t.alignment) / 3;
    float top = row == 0 ? item.rect.max.y : row == 1 ? item.rect.Center().y + block * 0.5f : item.rect.min.y + block;
    // The rim first, so the letters are drawn over it; its edge is a distance value short of
    // the letter's by the rim's width in bake pixels.
    const float rimPixels = std::clamp(t.outlineWidth, 0.0f, 0.11f) * face.baked->bakeSize;
    const bool rim = rimPixels > 0 && t.outlineColor.a > 0;
    if (rim) {
        Color c = t.outlineColor;
        // The rim fades together with the text.
        c.a *= item.color.a;
        GlyphQuads(t, face, s, top, lineHeight, column, item, Pack(c),
                   2.0f + 0.5f - rimPixels * face.baked->distancePerPixel);
    }
    GlyphQuads(t, face, s, top, lineHeight, column, item, Pack(item.color), 1.0f);
}

// Places the lines left by the last BreakLines call, so it must get the same text, face and scale.
// Called a second time for the rim, it repeats the layout exactly and changes only colour and
// mode.
void UiRenderer::GlyphQuads(const Text& t, const FontFace& face, float s, float top, float lineHeight, int column,
                            const UiDrawItem& item, uint32_t color, float mode) {
    for (size_t l = 0; l < lines.size(); ++l) {
        const LineSpan& line = lines[l];
        float baseline = top - face.baked->ascent * s - float(l) * lineHeight;
        float x = column == 0   ? item.rect.min.x
                  : column == 1 ? item.rect.Center().x - line.width * 0.5f
                                : item.rect.max.x - line.width;
        for (size_t i = line.begin; i < line.end;) {
            const Glyph* g = face.Find(NextCodepoint(t.text, i));
            if (!g) g = face.Find('?');
            if (!g) continue;
            if (g->hasBitmap) {
                // Offsets count downwards from the baseline, hence the subtraction: a negative y
                // offset puts the bitmap's top above it.
                Vector2 topLeft{x + g->offset.x * s, baseline - g->offset.y * s};
                Vector2 size = g->region.size * s;
                Quad({topLeft.x, topLeft.y - size.y}, {topLeft.x + size.x, topLeft.y},
                     {g->region.uv0.x, g->region.uv1.y}, {g->region.uv1.x, g->region.uv0.y}, color, mode);
            }
            // Outside the bitmap test, so that spaces move the pen as well.
            x += g->advance * s;
        }
    }
}

// Items are painted in list order, later ones on top, as there is no depth test. All share one
// atlas and one program, which is what allows a single draw call.
void UiRenderer::Render(const std::vector<UiCanvasDraw>& canvases, int width, int height, RenderStats& stats) {
    // Has to come before any item is added, since vertices copy coordinates out of the atlas
    // layout.
    if (atlasDirty || atlasSpriteVersion != Sprites::Version()) RebuildAtlas();
    auto prepareStart = std::chrono::steady_clock::now();
    vertices.clear();
    indices.clear();
    for (const UiCanvasDraw& canvas : canvases)
        for (const UiDrawItem& item : canvas.items) {
            if (item.image)
                AddImage(item);
            else if (item.text)
                AddText(item);
        }
    stats.prepareMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();
    // Leaves before any of the drawing state below is touched.
    if (indices.empty()) return;
    stats.uiQuads += int(indices.size() / 6);

    glDisable(GL_DEPTH_TEST);
    // Fans of clockwise fills wind the other way from quads, so culling would drop one of the two.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over an opaque pixel gives 0.5 + 1 *
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform2f(screenSizeUniform, float(width), float(height));
    glUniform1i(atlasUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Capacity doubles the need and never shrinks, so a slowly growing UI does not change the
    // buffer size every frame.
    if (vertices.size() > vertexCapacity) vertexCapacity = vertices.size() * 2;
    // Fresh storage each frame lets the driver keep the old one for a draw still in progress
    // instead of waiting for it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCapacity * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    if (indices.size() > indexCapacity) indexCapacity = indices.size() * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity * sizeof(uint32_t)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data());
    // Times only the call on the CPU, not the drawing on the GPU.
    auto start = std::chrono::steady_clock::now();
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    stats.drawCallMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats.drawCalls++;
    // Unbound so that later element buffer bindings do not alter this vertex array.
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace qf::internal
