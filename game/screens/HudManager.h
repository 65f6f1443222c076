// The gameplay scene's screen overlay: the joystick, the level-start fade, the pause and
// level-failed panels, the coin read-outs and the shared screen objects other components use
// (the white screen, the HUD layer that carries the health bars, the tutorial canvas, the angel
// banner). It pauses and resumes the game through the time scale, sends the player home or back
// into the level, and reports each of these taps to analytics.
#pragma once

#include <string>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class GameManager;

class HudManager : public qf::Component {
    QF_COMPONENT(HudManager)
public:
    static void Reflect(qf::TypeBuilder<HudManager>& t);

    // ---- authored in the scene ----
    qf::Handle<qf::GameObject> joySticks;
    qf::Handle<qf::GameObject> levelFailedPannel;
    qf::Handle<qf::GameObject> levelClearedPannel;
    qf::Handle<qf::GameObject> levelPausePannel;
    qf::Handle<qf::GameObject> levelStartFadePannel;  // carries the fade played at each level start
    qf::Handle<qf::GameObject> hudPannel;             // activated when the enemies spawn; health bars live here
    qf::Handle<qf::GameObject> youMeetAngel;
    qf::Handle<qf::GameObject> tutorialCanvas;
    qf::Handle<qf::GameObject> fakeLoading;  // loading cover shown on the way home
    qf::Handle<qf::Image> whiteScreen;       // the white fade between levels
    qf::Handle<qf::Button> playButton;       // walks the hero in again
    qf::Handle<qf::Button> pauseButton, resume, backGameOver, returnHome;
    // Further buttons of the scene; they only get the click sound from here.
    qf::Handle<qf::Button> play, menuButtonPlayScreen, settingMenu, angelAttackPower, angelHealPower, confirmRevive,
        exitRevive, pauseHome, pauseSound, pauseMusic, pauseCoin, returnToHomeCancle, returnToHomeConfirm;
    qf::Handle<qf::RectTransform> HUD_Canvas;  // enemy health bars are placed in it
    // Sprite names of the switch icons, and the two icons the sound player's toggles set.
    std::string musicMute, musicPlay, effectsMute, effectsPlay;
    qf::Handle<qf::Image> music, effects;
    // The failed panel's stage number, level number and progress bar.
    qf::Handle<qf::Text> stageText, levelText;
    qf::Handle<qf::Image> fillBar;
    qf::Handle<qf::Text> levelCaption;         // the failed panel's level by stage name and number
    qf::Handle<qf::GameObject> coinContaer;    // the coin counter box, with its authored tween
    qf::Handle<qf::Text> cointext;             // coin balance in the level
    qf::Handle<qf::Text> coinsText;            // the balance as the pause panel shows it
    qf::Handle<qf::GameObject> particleImage;  // screen effect played when coins arrive
    qf::Handle<qf::GameObject> coinImage;      // coin icon template

    // ---- taken when the HUD is created ----
    qf::Handle<GameManager> gameManager;

    static constexpr float kStartFadeSeconds = 2.4f;
    static constexpr float kFailedPanelDelay = 1.5f;
    static constexpr float kClickSoundDelay = 0.5f;
    static constexpr float kPlayReportDelay = 0.8f;

    void ToggleUI(bool toggle);
    // Hub listeners.
    void OnStart();
    void OnLevelFailed();
    void OnlevelClear();
    // Button handlers.
    void OnlevelPause();
    void OnLevelResume();
    // Either of the angel's powers: the encounter's stop ends and play goes on.
    void AngelPowerChosen();
    void Back();
    void Home();
    void PlayEvent();
    // Both coin read-outs (the top bar's and the pause panel's) show the stored balance.
    void ShowCoins();
    // Flips a panel; opening it plays the panel swish.
    void togglePannel(qf::GameObject* panel);

    void Awake() override;
    void Start() override;
    // Escape, the back button or the gamepad's start button pause the level as the pause button
    // does, while that button could be tapped.
    void Update() override;

private:
    bool PauseButtonTappable() const;
    void EndStartFade();
    void ReportPlay();
    void ShowFailedPanel();
    void AttachClickSounds();
};

}  // namespace quiverfall
