// The revive panel: five seconds to choose a rewarded advertisement after the hero's death.
// Watched to the end, the hero is revived on the spot; otherwise the level fails. The game
// manager shows the panel by activating its object; each showing is a fresh offer.
#pragma once

#include <cstdint>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class ReviveScript : public qf::Component {
    QF_COMPONENT(ReviveScript)
public:
    static void Reflect(qf::TypeBuilder<ReviveScript>& t);

    qf::Handle<qf::Image> reviveFiller;  // the countdown ring
    qf::Handle<qf::Text> numberTxt;      // seconds left
    int countDown = 5;
    float fillerValue = 1;
    qf::Handle<qf::GameObject> revivePannel;  // the offer, hidden when no ad is available
    qf::Handle<qf::GameObject> noAdsAvaiableText;
    // The watch and close buttons; each calls its operation below when pressed.
    qf::Handle<qf::Button> confirmRevive, exitRevive;
    bool canRevive = true;         // false from the tap on the offer until its outcome
    qf::Tween tweener1, tweener2;  // the ring and the number

    void WatchRadForRevive();
    // Gives up the offer: the level fails 0.1 s later (at most once per showing).
    void ContinueLevelFail();
    void Revive();
    // What the ad interface calls back; each does nothing once its showing is over.
    void OnWatchedRadSuccessfully();
    void OnAdShown();
    void OnAdNotShown();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    qf::Routine CountDownRoutine();
    // A request may end with no callback at all (a refused show, an ad closed early): once no
    // ad is on screen, the countdown goes on and the watch button works again.
    qf::Routine ResumeWhenNoAdOpen(uint64_t forRequest);
    void StartTweens();
    void StopTweens();
    void Design(std::string_view eventId);
    // Wraps a callback so it runs only while the showing it was made for is still open.
    std::function<void()> ForThisShowing(void (ReviveScript::*callback)());

    uint64_t showing = 0;     // the panel's showings, counted
    uint64_t request = 0;     // the ad requests of this showing
    bool answered = false;    // the current request got its reward or its not-given
    bool offerEnded = false;  // revived or failing: nothing more happens in this showing
};

}  // namespace quiverfall
