// The game's scenes; a scene's name is exactly its enumerator's name.
#pragma once

#include <string_view>

#include "engine/content/EnumNames.h"

namespace quiverfall {

enum class SceneName { Splash = 0, DuskmarchGameplay = 1, Loading = 2, DuskmarchMainMenu = 3 };
QF_ENUM_NAMES(SceneName, Splash, DuskmarchGameplay, Loading, DuskmarchMainMenu)

// "Splash", "DuskmarchGameplay", ...; empty for a value outside the enumeration.
constexpr std::string_view SceneNameText(SceneName scene) {
    switch (scene) {
        case SceneName::Splash:
            return "Splash";
        case SceneName::DuskmarchGameplay:
            return "DuskmarchGameplay";
        case SceneName::Loading:
            return "Loading";
        case SceneName::DuskmarchMainMenu:
            return "DuskmarchMainMenu";
    }
    return {};
}

}  // namespace quiverfall
