// The hero's abilities. The value names are also the keys under which ownership is stored.
#pragma once

#include <optional>
#include <string_view>

#include "engine/content/EnumNames.h"

namespace quiverfall {

enum class AllPlayerAbilities {
    BouncyArrow = 0,
    FireCircle = 1,
    singleArrow = 2,
    multipleForwardArrow = 3,
    MultipleLeftRightArrow = 4,
    AttackRange = 5,
    Heal = 6,
    SwordCircle = 7,
    FreezingArrow = 8,
    AttackSpeed = 9,
};
QF_ENUM_NAMES(AllPlayerAbilities, BouncyArrow, FireCircle, singleArrow, multipleForwardArrow, MultipleLeftRightArrow,
              AttackRange, Heal, SwordCircle, FreezingArrow, AttackSpeed)

// The ability's name as spelled in the enumeration ("BouncyArrow"); empty for a value outside it.
std::string_view AbilityName(AllPlayerAbilities ability);
std::optional<AllPlayerAbilities> AbilityFromName(std::string_view name);

}  // namespace quiverfall
