// The sprite registry and the built-in UI shapes, drawn with soft edges at start.
#include "engine/render/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Texture.h"

namespace qf {

namespace {
// Holds the UI's sprites in one list that is created on first use and already contains the ten
// built-in shapes. Each shape is a signed distance function that Shape samples once per texel,
// with an optional second function for colour. Register replaces a sprite of the same name or
// appends a new one, and raises the version so that users of the list can tell it has changed.
// Lookups walk the list in order.
struct Registry {
    std::vector<Sprite> sprites;
    uint64_t version = 1;
};

// A shape given by a signed distance (texels, negative inside) rendered with a one-texel edge.
std::shared_ptr<Texture> Shape(const char* name, int size, const std::function<float(Vector2)>& distance,
                               const std::function<Color(Vector2)>& colour = {}) {
    auto t = std::make_shared<Texture>(name, size, size, Color::Clear());
    // Without wrapping, filtering at one edge does not pull in texels from the opposite edge.
    t->repeat = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The texel's centre measured from the middle of the image: with size 128, x = 0 gives
            // -63.5 and x = 127 gives 63.5.
            Vector2 p{float(x) + 0.5f - size * 0.5f, float(y) + 0.5f - size * 0.5f};
            // The outline itself is half covered: distance 0 gives 0.5, -0.5 and below give 1, 0.5
            // and above give 0. This needs distances in texels, or the edge becomes too hard or
            // too blurred.
            float coverage = math::Clamp01(0.5f - distance(p));
            Color c = colour ? colour(p) : Color::White();
            t->SetPixel(x, y, {c.r, c.g, c.b, c.a * coverage});
        }
    return t;
}

// Measures from an inner box shrunk by the radius, then takes the radius off again. With half 31
// and radius 20, the point (31, 0) gives q = (20, -11) and 20 + 0 - 20 = 0, on the outline; the
// centre gives -11 - 20 = -31.
float RoundedBox(Vector2 p, Vector2 half, float radius) {
    Vector2 q = glm::abs(p) - half + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Inigo Quilez's exact heart distance, fitted to a square of half size s.
float Heart(Vector2 p, float s) {
    const float height = 1.1036f;  // the heart spans y 0..1.1 and x -0.6..0.6 in its own units
    // Texels per heart unit. For s = 64 this is about 110, which makes the heart 1.9 * 64 = 121.6
    // texels high.
    float k = 1.9f * s / height;
    Vector2 q = p / k + Vector2(0, height * 0.5f);
    // The heart is symmetric, so only its right half is worked out.
    q.x = std::abs(q.x);
    float d;
    // Beyond this diagonal the nearest outline is the round lobe, a circle about (0.25, 0.75).
    // Below it, the nearest is either the notch at (0, 1) or the straight side along x = y, and
    // the sign is negative where x is less than y.
    if (q.y + q.x > 1.0f) {
        d = glm::length(q - Vector2(0.25f, 0.75f)) - 0.35355f;
    } else {
        float a = glm::length(q - Vector2(0, 1));
        float b = glm::length(q - 0.5f * std::max(q.x + q.y, 0.0f));
        d = std::min(a, b) * (q.x - q.y > 0 ? 1.0f : -1.0f);
    }
    // Back from heart units to texels, as Shape expects.
    return d * k;
}

float Star(Vector2 p, float outer, float inner) {
    // With x given first, the angle is measured from the positive y axis, which puts one point of
    // the star there.
    float a = std::atan2(p.x, p.y);
    float sector = 6.2831853f / 5;
    // Folds the angle into one sector centred on a point: 72 degrees becomes (72 + 36) mod 72 - 36
    // = 0, a tip with the outer radius, and 36 degrees off a tip gives the inner radius.
    float local = std::fmod(std::abs(a) + sector * 0.5f, sector) - sector * 0.5f;
    float rEdge = glm::mix(outer, inner, std::abs(local) / (sector * 0.5f));
    return glm::length(p) - rEdge;
}

void AddBuiltIns(Registry& r) {
    auto add = [&](std::shared_ptr<Texture> t, Vector4 border = Vector4(0), float ppu = 1) {
        // Braces evaluate from left to right, so the name is copied before the pointer is moved
        // away.
        r.sprites.push_back({t->name, std::move(t), border, ppu});
    };
    add(Shape("Circle", 128, [](Vector2 p) { return glm::length(p) - 62; }));
    add(Shape("Ring", 128, [](Vector2 p) { return std::abs(glm::length(p) - 54) - 8; }));
    // The box stops 1 texel short of the image and its corners have radius 20, so they end 21
    // texels in; the border of 24 keeps them out of the stretched part.
    add(Shape("RoundedRect", 64, [](Vector2 p) { return RoundedBox(p, Vector2(31), 20); }), Vector4(24), 1);
    // A panel: a rounded box with a lighter rim, for dialogs and buttons.
    add(Shape(
            "Panel", 96, [](Vector2 p) { return RoundedBox(p, Vector2(47), 28); },
            [](Vector2 p) {
                float rim = RoundedBox(p, Vector2(47), 28);
                // The outer 5 texels stay white. Inside, the shade rises with y from 0.86 at -48
                // through 0.93 in the middle to 1 at 48.
                float shade = rim > -5 ? 1.0f : 0.86f + 0.14f * (p.y / 48.0f + 1) * 0.5f;
                return Color{shade, shade, shade, 1};
            }),
        Vector4(34), 1);
    add(Shape(
        "Knob", 128, [](Vector2 p) { return glm::length(p) - 62; },
        [](Vector2 p) {
            float shade = 0.78f + 0.22f * math::Clamp01((p.y - p.x * 0.3f) / 120.0f + 0.5f);
            return Color{shade, shade, shade, 1};
        }));
    add(Shape("Heart", 128, [](Vector2 p) { return Heart(p, 64); }));
    add(Shape(
        "Coin", 128, [](Vector2 p) { return glm::length(p) - 60; },
        [](Vector2 p) {
            float d = glm::length(p);
            Color gold{1.0f, 0.8f, 0.2f, 1}, rim{0.85f, 0.55f, 0.1f, 1}, shine{1.0f, 0.93f, 0.55f, 1};
            if (d > 48) return rim;
            return (p.x + p.y > 20 && d < 40) ? shine : gold;
        }));
    add(Shape("Star", 128, [](Vector2 p) { return Star(p, 62, 26); }));
    add(Shape("Arrow", 128, [](Vector2 p) {
        // The head is a triangle with its tip at y = 50 and its base at y = -4. The shaft reaches
        // up to y = -2, so the two overlap and the smaller distance joins them without a gap.
        float head = std::max(std::abs(p.x) * 0.9f + p.y - 50, -(p.y + 4));
        float shaft = RoundedBox(p - Vector2(0, -30), Vector2(14, 28), 4);
        return std::min(head, shaft);
    }));
    add(Shape(
        "Glow", 128, [](Vector2 p) { return -62 + glm::length(p); },
        [](Vector2 p) {
            // Squaring makes the glow fade quickly: halfway out, at 31 texels, the alpha is 0.25.
            float a = math::Clamp01(1 - glm::length(p) / 62);
            return Color{1, 1, 1, a * a};
        }));
}

Registry& Get() {
    // Built on the first call, whichever method makes it, so the built-in shapes are in place
    // before anything is registered.
    static Registry registry = [] {
        Registry r;
        AddBuiltIns(r);
        return r;
    }();
    return registry;
}
}  // namespace

// A null texture is ignored and leaves the version alone. Replacing keeps the sprite's place in
// the list, while appending may move the whole list in memory. A pixelsPerUnit of 0 or less is
// raised to 0.001.
void Sprites::Register(std::string name, std::shared_ptr<Texture> texture, Vector4 border, float pixelsPerUnit) {
    if (!texture) return;
    Registry& r = Get();
    auto it = std::find_if(r.sprites.begin(), r.sprites.end(), [&](const Sprite& s) { return s.name == name; });
    Sprite s{name, std::move(texture), border, std::max(pixelsPerUnit, 1e-3f)};
    if (it != r.sprites.end())
        *it = std::move(s);
    else
        r.sprites.push_back(std::move(s));
    ++r.version;
}

bool Sprites::Has(std::string_view name) {
    return Find(name) != nullptr;
}

// The pointer leads into the list itself, so do not keep it across a Register call: that may move
// the sprite or overwrite it. Copy the texture pointer instead. Null means no such name.
const Sprite* Sprites::Find(std::string_view name) {
    for (const Sprite& s : Get().sprites)
        if (s.name == name) return &s;
    return nullptr;
}

const std::vector<Sprite>& Sprites::All() {
    return Get().sprites;
}

uint64_t Sprites::Version() {
    return Get().version;
}

}  // namespace qf
