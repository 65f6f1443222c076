// The joystick switch of the HUD.
#include "game/screens/HudManager.h"

namespace quiverfall {

void HudManager::ToggleUI(bool toggle) {
    if (joySticks) joySticks->SetActive(toggle);
}

}  // namespace quiverfall
