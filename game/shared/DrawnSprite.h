// Sprites the game draws itself (it ships no image files): layers of shapes given by signed
// distances, each filled with one colour over the layers below it, registered under a name the
// UI's images use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace quiverfall {

// Distance in texels from p to the shape's edge, negative inside; p is measured from the
// sprite's centre, y up.
using ShapeDistance = std::function<float(qf::Vector2 p)>;

struct SpriteLayer {
    ShapeDistance distance;
    qf::Color color;
};

// Paints the layers into a square texture of `size` texels and registers it as `name`.
void RegisterDrawnSprite(const std::string& name, int size, const std::vector<SpriteLayer>& layers);

// Shapes, in texels.
namespace shape {
float Circle(qf::Vector2 p, qf::Vector2 centre, float radius);
float Ring(qf::Vector2 p, qf::Vector2 centre, float radius, float halfWidth);
// A stroke from a to b with round ends.
float Segment(qf::Vector2 p, qf::Vector2 a, qf::Vector2 b, float halfWidth);
// A box of half size `half` turned by `degrees` about its centre.
float Box(qf::Vector2 p, qf::Vector2 centre, qf::Vector2 half, float degrees = 0);
float Triangle(qf::Vector2 p, qf::Vector2 a, qf::Vector2 b, qf::Vector2 c);
// An arrow from tail to tip: a shaft and a head `head` texels long.
float Arrow(qf::Vector2 p, qf::Vector2 tail, qf::Vector2 tip, float shaft, float head);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Cut(float a, float b) {
    return a > -b ? a : -b;
}
}  // namespace shape

}  // namespace quiverfall
