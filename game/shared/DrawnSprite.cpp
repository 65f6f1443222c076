// Painting and registering the game's own sprites.
#include "game/shared/DrawnSprite.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

namespace quiverfall {

// Rasterises layered signed-distance shapes into a texture and registers it as a sprite. For each
// texel, every layer's distance function gives a coverage, and the covered colour is blended over
// what earlier layers left. The functions in shape supply those distances, and Arrow is itself
// built from Segment, Triangle and Union.
void RegisterDrawnSprite(const std::string& name, int size, const std::vector<SpriteLayer>& layers) {
    auto texture = std::make_shared<qf::Texture>(name, size, size, qf::Color::Clear());
    texture->repeat = false;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the texel's centre relative to the sprite's centre: with size 64, x = 0
            // gives -31.5 and x = 63 gives 31.5.
            qf::Vector2 p{float(x) + 0.5f - size * 0.5f, float(y) + 0.5f - size * 0.5f};
            qf::Color out = qf::Color::Clear();
            for (const SpriteLayer& layer : layers) {
                // One texel of soft edge; each layer is laid over the ones before it.
                float a = std::clamp(0.5f - layer.distance(p), 0.0f, 1.0f) * layer.color.a;
                // Skipping empty coverage also keeps alpha above zero for the divisions below.
                if (a <= 0) continue;
                // What shows through from below: a = 0.5 over an alpha of 0.5 keeps 0.25, for a
                // total of 0.75.
                float keep = out.a * (1 - a);
                float alpha = a + keep;
                out = {(layer.color.r * a + out.r * keep) / alpha, (layer.color.g * a + out.g * keep) / alpha,
                       (layer.color.b * a + out.b * keep) / alpha, alpha};
            }
            texture->SetPixel(x, y, out);
        }
    qf::Sprites::Register(name, std::move(texture));
}

namespace shape {

float Circle(qf::Vector2 p, qf::Vector2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float Ring(qf::Vector2 p, qf::Vector2 centre, float radius, float halfWidth) {
    return std::abs(glm::length(p - centre) - radius) - halfWidth;
}

float Segment(qf::Vector2 p, qf::Vector2 a, qf::Vector2 b, float halfWidth) {
    qf::Vector2 ab = b - a;
    // Clamping t gives the round ends; the floor on the divisor turns a segment with a equal to b
    // into a dot.
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - a - ab * t) - halfWidth;
}

float Box(qf::Vector2 p, qf::Vector2 centre, qf::Vector2 half, float degrees) {
    float r = glm::radians(degrees);
    qf::Vector2 d = p - centre;
    // Turns the point back by the box's angle, so the box can be measured as axis-aligned.
    qf::Vector2 local{d.x * std::cos(r) + d.y * std::sin(r), -d.x * std::sin(r) + d.y * std::cos(r)};
    qf::Vector2 q = glm::abs(local) - half;
    // The first term counts outside, the second inside: at the centre of a box with half size (4,
    // 2) the result is -2.
    return glm::length(glm::max(q, qf::Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f);
}

float Triangle(qf::Vector2 p, qf::Vector2 a, qf::Vector2 b, qf::Vector2 c) {
    // The largest distance past any edge: exact inside, close enough within the soft edge.
    auto edge = [&](qf::Vector2 from, qf::Vector2 to, qf::Vector2 other) {
        qf::Vector2 n = glm::normalize(qf::Vector2(to.y - from.y, from.x - to.x));
        // Points the normal away from the third corner, so the corners may come in either winding
        // order.
        if (glm::dot(other - from, n) > 0) n = -n;
        return glm::dot(p - from, n);
    };
    return std::max({edge(a, b, c), edge(b, c, a), edge(c, a, b)});
}

float Arrow(qf::Vector2 p, qf::Vector2 tail, qf::Vector2 tip, float shaft, float head) {
    // Tail and tip must differ, since a zero vector has no direction to normalise.
    qf::Vector2 d = glm::normalize(tip - tail);
    qf::Vector2 n{-d.y, d.x};
    qf::Vector2 base = tip - d * head;
    float tri = Triangle(p, tip, base + n * head * 0.6f, base - n * head * 0.6f);
    // The shaft runs two texels into the head, so no soft seam shows where they meet.
    return Union(Segment(p, tail, base + d * 2.0f, shaft), tri);
}

}  // namespace shape

}  // namespace quiverfall
