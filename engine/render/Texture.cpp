// CPU-side texture pixels and the generated textures of the game.
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace qf {

namespace {
// Textures live here as 4 bytes per pixel in main memory, each with an id from this counter.
// Checker, Noise, Tiles and Stones go through Made, which looks for an equal Recipe and runs the
// matching Make function only when there is none. Made keeps its own copy of each result, so
// callers may change what they receive. The patterns draw their randomness from Hash, which
// depends only on its arguments, so equal requests give equal pictures.
std::atomic<uint64_t> nextTextureId{1};

// Rounds half away from zero like std::lround (the value is never negative), without its call,
// which was a fifth of a headless start: twice the value plus one, truncated and halved, is
// floor(value + 0.5) in exact arithmetic.
uint8_t ToByte(float v) {
    const float scaled = math::Clamp01(v) * 255.0f;
    if (!(scaled > 0)) return 0;  // NaN too
    // For 0.5 the scaled value is 127.5, doubled plus one is 256, and half of that is 128. The sum
    // is made in double because in float a value just under 0.5 would round up to 2 here and give
    // 1 instead of 0.
    return static_cast<uint8_t>(static_cast<int>(static_cast<double>(scaled) * 2 + 1) / 2);
}

// Unsigned arithmetic wraps by definition, so negative coordinates are fine as input. The result
// runs from 0 to 1 with 1 included, since the largest values round up to the divisor in float;
// callers that scale it to an index must allow for that.
float Hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

// Smooth value noise over a grid of `cells`, tiling across the texture.
float ValueNoise(float x, float y, int cells, uint32_t seed) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    // Wraps the grid indices, which makes the noise tile: with 8 cells, index 8 reads corner 0.
    // The second modulo handles negatives: -1 % 8 is -1, plus 8 gives 7. The cell count must not
    // be 0.
    auto at = [&](int i, int j) { return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    // The eased fractions have zero slope at the grid corners, so no creases show where cells
    // meet.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = glm::mix(at(x0, y0), at(x0 + 1, y0), sx);
    float b = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return glm::mix(a, b, sy);
}
// What a generator was asked for.
struct Recipe {
    // Only a view is stored, and entries stay in the list, so the kind has to be a string literal
    // or something else that lives as long.
    std::string_view kind;
    int size, cells;
    Color a, b;
    uint32_t seed;
    // Everything that influences a generated picture must be compared here; a parameter left out
    // would make Made return a texture built for another request.
    bool operator==(const Recipe& o) const {
        return kind == o.kind && size == o.size && cells == o.cells && a.r == o.a.r && a.g == o.a.g && a.b == o.a.b &&
               a.a == o.a.a && b.r == o.b.r && b.g == o.b.g && b.b == o.b.b && b.a == o.b.a && seed == o.seed;
    }
};

// The same floor or wall in many objects is generated once: later requests copy the first result.
template <class Generate>
std::shared_ptr<Texture> Made(const Recipe& recipe, Generate generate) {
    // These statics exist once per generator type, and each caller passes its own lambda, so each
    // pattern has its own list and lock.
    static std::mutex lock;
    static std::vector<std::pair<Recipe, std::shared_ptr<const Texture>>> made;
    {
        // The lock is let go before generating, so a slow pattern does not hold up other threads.
        // Two threads may then both build the same texture; both results are stored and later
        // searches find the first.
        std::lock_guard<std::mutex> hold(lock);
        for (const auto& [r, texture] : made)
            if (r == recipe) return std::make_shared<Texture>(*texture);
    }
    std::shared_ptr<Texture> fresh = generate();
    std::lock_guard<std::mutex> hold(lock);
    // A copy is stored, not the texture handed out, so that a caller who changes pixels or flags
    // does not alter later results.
    made.emplace_back(recipe, std::make_shared<const Texture>(*fresh));
    return fresh;
}
}  // namespace

// Everything is copied except the id: the copy can get different pixels later and must not be
// taken for its source.
Texture::Texture(const Texture& other)
    : name(other.name),
      smooth(other.smooth),
      repeat(other.repeat),
      width(other.width),
      height(other.height),
      pixels(other.pixels),
      readable(other.readable),
      id(nextTextureId++) {}

// Sizes below 1 become 1, so there is at least one pixel. The buffer has to be sized before
// SetPixel writes into it.
Texture::Texture(std::string name_, int w, int h, Color fill)
    : name(std::move(name_)), width(std::max(w, 1)), height(std::max(h, 1)), id(nextTextureId++) {
    pixels.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(x, y, fill);
}

// Positions outside read the nearest edge pixel, whereas SetPixel ignores them: GetPixel(-1, 0)
// gives the pixel at 0, 0.
Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture::Resize(int newWidth, int newHeight) {
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    std::vector<uint8_t> out(size_t(newWidth) * size_t(newHeight) * 4);
    // Source texels per new texel. Going from 4 to 2 gives 2, so new texel 1 averages source
    // texels 2 and 3; going from 2 to 4 gives 0.5, and new texels 0 and 1 both take source texel
    // 0.
    float sx = float(width) / float(newWidth), sy = float(height) / float(newHeight);
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            // Average the source texels under the new one (at least the nearest one).
            int x0 = int(float(x) * sx), x1 = std::max(x0 + 1, int(float(x + 1) * sx));
            int y0 = int(float(y) * sy), y1 = std::max(y0 + 1, int(float(y + 1) * sy));
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int j = y0; j < y1 && j < height; ++j)
                for (int i = x0; i < x1 && i < width; ++i, ++n)
                    for (int k = 0; k < 4; ++k)
                        sum[k] += pixels[(size_t(j) * size_t(width) + size_t(i)) * 4 + size_t(k)];
            for (int k = 0; k < 4; ++k)
                out[(size_t(y) * size_t(newWidth) + size_t(x)) * 4 + size_t(k)] =
                    uint8_t(std::lround(sum[k] / float(std::max(n, 1))));
        }
    // The new pixels are built in a separate buffer because the old ones are read throughout.
    // Buffer, width and height must change together, since pixel positions are computed from the
    // width.
    pixels = std::move(out);
    width = newWidth;
    height = newHeight;
    Apply();
}

std::shared_ptr<Texture> Texture::Solid(Color c) {
    return std::make_shared<Texture>("Solid", 1, 1, c);
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, Color a, Color b) {
    return Made({"Checker", size, cells, a, b, 0}, [&] { return MakeChecker(size, cells, a, b); });
}

std::shared_ptr<Texture> Texture::Noise(int size, Color c, uint32_t seed) {
    // The cell count has no meaning for noise and is fixed at 0; the colour fills both slots.
    return Made({"Noise", size, 0, c, c, seed}, [&] { return MakeNoise(size, c, seed); });
}

std::shared_ptr<Texture> Texture::Tiles(int size, int rows, Color tile, Color seam) {
    return Made({"Tiles", size, rows, tile, seam, 0}, [&] { return MakeTiles(size, rows, tile, seam); });
}

std::shared_ptr<Texture> Texture::Stones(int size, int rows, Color stone, Color mortar, uint32_t seed) {
    return Made({"Stones", size, rows, stone, mortar, seed},
                [&] { return MakeStones(size, rows, stone, mortar, seed); });
}

std::shared_ptr<Texture> Texture::MakeChecker(int size, int cells, Color a, Color b) {
    auto t = std::make_shared<Texture>("Checker", size, size, a);
    // Rounded down but at least 1, so the divisions below are defined. If the size does not divide
    // evenly, a cut-off cell is left at the end: 100 texels in 8 cells gives cells of 12 and a
    // rest of 4.
    int cell = std::max(size / std::max(cells, 1), 1);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (((x / cell) + (y / cell)) % 2) t->SetPixel(x, y, b);
    return t;
}

std::shared_ptr<Texture> Texture::MakeNoise(int size, Color c, uint32_t seed) {
    auto t = std::make_shared<Texture>("Noise", size, size, c);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = float(x) / float(size), v = float(y) / float(size);
            // Two layers whose weights add up to 1, so the sum stays between 0 and 1. Each is
            // scaled by its own cell count, which lets the texture tile. The noise goes into alpha
            // and the colour stays even.
            float n = 0.65f * ValueNoise(u * 8, v * 8, 8, seed) + 0.35f * ValueNoise(u * 16, v * 16, 16, seed + 7);
            t->SetPixel(x, y, {c.r, c.g, c.b, n});
        }
    return t;
}

std::shared_ptr<Texture> Texture::MakeTiles(int size, int rows, Color tile, Color seam) {
    auto t = std::make_shared<Texture>("Tiles", size, size, tile);
    // At least 2 texels, because the first line of each row is seam and a row of 1 would be
    // nothing else.
    int row = std::max(size / std::max(rows, 1), 2);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int r = y / row;
            // Staggered joints every other row, like laid planks.
            int joint = (x + (r % 2) * (size / 2)) % size;
            bool isSeam = (y % row) == 0 || joint < 2;
            float shade = 0.94f + 0.06f * Hash(r, (x + (r % 2) * (size / 2)) / std::max(size / 2, 1), 3);
            Color c = isSeam ? seam : Color{tile.r * shade, tile.g * shade, tile.b * shade, tile.a};
            t->SetPixel(x, y, c);
        }
    return t;
}

std::shared_ptr<Texture> Texture::MakeStones(int size, int rows, Color stone, Color mortar, uint32_t seed) {
    auto t = std::make_shared<Texture>("Stones", size, size, stone);
    // Keeps courses at least 4 texels high where the size allows it: a texture of 256 takes at
    // most 64 rows.
    rows = std::clamp(rows, 1, std::max(size / 4, 1));
    const int rowHeight = size / rows;
    const float gap = std::max(float(size) / 200.0f, 1.5f);  // mortar half-width, texels
    std::vector<int> cuts;
    for (int r = 0; r < rows; ++r) {
        // The course's joints: stones from 0.8 to 2 course heights long, the course shifted
        // by a random amount so joints never line up; the last stone closes the wrap.
        cuts.clear();
        // Each cut is the start of a stone. With courses 32 high the stones are 25 to 64 texels
        // long; the minimum step of 2 makes sure the loop ends.
        for (int x = 0; x < size;) {
            cuts.push_back(x);
            x += std::max(int(float(rowHeight) * (0.8f + 1.2f * Hash(r, int(cuts.size()), seed))), 2);
        }
        // A last stone shorter than half a course is merged into the one before it. The size is
        // then added as the end of the final stone, so stone k always lies between cuts k and k +
        // 1.
        if (cuts.size() > 1 && size - cuts.back() < rowHeight / 2) cuts.pop_back();
        cuts.push_back(size);
        // The shift can equal the size when Hash gives 1; the modulo below brings it back to 0.
        const int shift = int(Hash(r, -1, seed) * float(size));
        // The top course takes the rows left over by the division: 100 texels in 3 courses gives
        // 33, 33 and 34.
        const int top = r == rows - 1 ? size : (r + 1) * rowHeight;
        for (int y = r * rowHeight; y < top; ++y)
            for (int x = 0; x < size; ++x) {
                int along = (x + shift) % size;
                // Finds the stone that contains this texel. With cuts 0, 40, 90 and along = 40,
                // the first greater cut is number 2, so k is 1. The cuts start at 0 and end at the
                // size, so k and k + 1 both exist.
                size_t k = size_t(std::upper_bound(cuts.begin(), cuts.end(), along) - cuts.begin()) - 1;
                // Distance from the texel's centre to the nearest side of its stone; the halves
                // make both sides equal, 0.5 for the first and the last texel. With a gap of 1.5
                // that outermost texel becomes mortar and the next one is stone.
                float edge = std::min({float(along - cuts[k]) + 0.5f, float(cuts[k + 1] - along) - 0.5f,
                                       float(y - r * rowHeight) + 0.5f, float(top - y) - 0.5f});
                if (edge < gap) {
                    t->SetPixel(x, y, mortar);
                    continue;
                }
                float u = float(x) / float(size), v = float(y) / float(size);
                // The tint is one value per stone, the grain varies per texel, and the bevel
                // brightens from 0.8 at the mortar to 1 over 2.5 gaps. Together they darken the
                // stone colour to no less than 0.84 * 0.9 * 0.8, about 0.6.
                float tint = 0.84f + 0.16f * Hash(r, int(k) * 7 + 3, seed + 1);
                float grain = 0.9f + 0.1f * ValueNoise(u * 64, v * 64, 64, seed + 2);
                float bevel = 0.8f + 0.2f * math::Clamp01((edge - gap) / (gap * 2.5f));
                float shade = tint * grain * bevel;
                t->SetPixel(x, y, {stone.r * shade, stone.g * shade, stone.b * shade, stone.a});
            }
    }
    return t;
}

}  // namespace qf
