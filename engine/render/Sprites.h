// Sprites by name for the UI's images: built-in shapes generated at start ("Circle", "Ring",
// "RoundedRect", "Panel", "Knob", "Heart", "Coin", "Star", "Arrow", "Glow") and any texture
// game code registers. A sprite with a border is drawn nine-sliced: its corners keep their size
// when the image is stretched.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace qf {

class Texture;

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    // Left, bottom, right, top border in texels (0: stretched whole).
    Vector4 border{0};
    // Texels per canvas unit at which the border is drawn.
    float pixelsPerUnit = 1;
};

class Sprites {
public:
    // Adds or replaces a sprite; the renderer picks it up before the next frame it draws.
    static void Register(std::string name, std::shared_ptr<Texture> texture, Vector4 border = Vector4(0),
                         float pixelsPerUnit = 1);
    static bool Has(std::string_view name);
    static const Sprite* Find(std::string_view name);
    // Every sprite, built-in ones first.
    static const std::vector<Sprite>& All();
    // Grows with every registration (the renderer rebuilds its atlas when it changes).
    static uint64_t Version();
};

}  // namespace qf
