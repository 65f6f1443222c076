// The main menu: the play button, the settings panel with the sound-effect and music switches,
// the privacy-policy link and the withdrawal of consent.
#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shared/Palette.h"

namespace quiverfall {

class SceneLoader;

class MainMenu : public qf::Component {
    QF_COMPONENT(MainMenu)
public:
    static void Reflect(qf::TypeBuilder<MainMenu>& t);

    qf::Handle<qf::Button> Play;
    qf::Handle<qf::GameObject> fakeLoading;  // the loading cover
    qf::Handle<qf::GameObject> mainMenu;
    qf::Handle<qf::GameObject> settingMenu;
    qf::Handle<qf::Text> sfxText;
    qf::Handle<qf::Text> MusicText;
    // The comfort switches' texts ("On" or "Off").
    qf::Handle<qf::Text> shakeText, leftHandText;
    // The switches' buttons, coloured by their state where their texts are set.
    qf::Handle<qf::Image> sfxSwitch, musicSwitch, shakeSwitch, leftHandSwitch;
    qf::Color switchOnColor = palette::kGreen;
    qf::Color switchOffColor{0.42f, 0.26f, 0.28f, 1};
    // The menu's effect and music sources, switched with their settings.
    std::vector<qf::Handle<qf::GameObject>> allAudioSource;
    std::vector<qf::Handle<qf::GameObject>> allAudioMusic;
    qf::Handle<SceneLoader> sceneLoader;  // taken at first run
    // The privacy-policy page, a setting of the build (only http and https addresses open).
    std::string privacyPolicyUrl;

    void PlayEvent();
    // The settings panel opens when `panel` is hidden and closes when it shows.
    void togglePannel(qf::GameObject* panel);
    void SFXToggle();
    void MusicToggle();
    // The comfort settings, stored at once.
    void ReducedShakeToggle();
    void LeftHandedToggle();
    void PrivacyPolicyButton();
    void WithDrawConsent();
    void ConsentStatus(int consentStatus);
    // "CCPA" = 1 or 0.
    void SetCCPAStatus(bool val);

    void Start() override;
    void OnDisable() override;

private:
    qf::Routine WireGameplay();
    void LoadGameplay();
    void ShowSwitches();
    void ShowSwitch(const qf::Handle<qf::Text>& text, const qf::Handle<qf::Image>& button, bool on) const;
    qf::RoutineHandle wiring;
    bool playTapped = false;  // before the level was wired to Play
};

}  // namespace quiverfall
