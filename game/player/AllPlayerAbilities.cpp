// Names of the hero's abilities, as stored and as written in level templates.
#include "game/player/AllPlayerAbilities.h"

#include <array>

namespace quiverfall {

namespace {
constexpr std::array<std::string_view, 10> kNames = {
    "BouncyArrow", "FireCircle", "singleArrow", "multipleForwardArrow", "MultipleLeftRightArrow",
    "AttackRange", "Heal",       "SwordCircle", "FreezingArrow",        "AttackSpeed",
};
}

std::string_view AbilityName(AllPlayerAbilities ability) {
    auto i = static_cast<size_t>(ability);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<AllPlayerAbilities> AbilityFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<AllPlayerAbilities>(i);
    return std::nullopt;
}

}  // namespace quiverfall
