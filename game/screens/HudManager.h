// The gameplay scene's screen overlay. Here: the shared screen objects the level logic uses (the
// joystick, the white screen, the HUD layer, the play button, the coin read-outs, the tutorial
// canvas) and showing or hiding the joystick.
#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class HudManager : public qf::Component {
    QF_COMPONENT(HudManager)
public:
    static void Reflect(qf::TypeBuilder<HudManager>& t);

    qf::Handle<qf::GameObject> joySticks;
    qf::Handle<qf::GameObject> hudPannel;       // activated when the enemies spawn
    qf::Handle<qf::GameObject> tutorialCanvas;
    qf::Handle<qf::GameObject> youMeetAngel;
    qf::Handle<qf::Image> whiteScreen;          // the white fade between levels
    qf::Handle<qf::Button> playButton;          // walks the hero in again
    qf::Handle<qf::GameObject> coinContaer;     // the coin counter box, with its authored tween
    qf::Handle<qf::Text> cointext;              // coin balance in the level
    qf::Handle<qf::Text> coinsText;
    qf::Handle<qf::GameObject> particleImage;   // screen effect played when coins arrive

    void ToggleUI(bool toggle);
};

}  // namespace quiverfall
