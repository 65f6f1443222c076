// Layer names: 32 layers, a few named by the engine, the rest by the game. Templates name a
// layer ("layer": "Door"), physics masks and collision rules work on the indexes.
#pragma once

#include <string>
#include <string_view>

namespace qf {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int Default = 0;
    static constexpr int IgnoreBullet = 1;  // dead enemies: out of the target search
    static constexpr int Door = 2;          // broken door pieces
    static constexpr int Player = 3;
    static constexpr int Enemy = 4;
    static constexpr int Projectile = 5;
    static constexpr int UI = 6;

    // The index of a named layer, or -1 for an unknown (or empty) name.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when the index is unnamed or out of range.
    static const std::string& LayerToName(int layer);
    // Names the first free index and returns it; an existing name returns its index; -1 (with an
    // error line) when all 32 are taken or the name is empty.
    static int Define(std::string_view name);
    // Names layer `index`; the name leaves any other index it had.
    static void Define(std::string_view name, int index);
};

}  // namespace qf
