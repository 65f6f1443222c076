// Everything that hurts the hero: one operation that applies its hit, its row of the table in
// game/player/HeroHit.h.
#pragma once

namespace quiverfall {

class IDamage {
public:
    virtual ~IDamage() = default;
    virtual void GiveDamage() = 0;
};

}  // namespace quiverfall
