// The HUD's answers to the level start and the lost level, the pause panel, the way home and
// back into the level, and the click sounds of the scene's buttons.
#include "game/screens/HudManager.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/Analytics.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSounds.h"
#include "game/screens/LevelSignals.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Logger.h"

namespace quiverfall {

// Drives the gameplay overlay from three sources: the event hub, the buttons and the pause request
// polled in Update. Awake registers the hub listeners and most button handlers, so the references
// must be set by then; Start fills the coin read-outs and schedules the click sounds. The time
// scale is the pause state shared with the rest of the game: OnlevelPause sets it to 0, and the
// handlers that lead out of a stop set it back to 1. Steps that must wait, such as the failed
// panel, go through Invoke.
void HudManager::Reflect(qf::TypeBuilder<HudManager>& t) {
    t.Field("joySticks", &HudManager::joySticks)
        .Field("levelFailedPannel", &HudManager::levelFailedPannel)
        .Field("levelClearedPannel", &HudManager::levelClearedPannel)
        .Field("levelPausePannel", &HudManager::levelPausePannel)
        .Field("levelStartFadePannel", &HudManager::levelStartFadePannel)
        .Field("hudPannel", &HudManager::hudPannel)
        .Field("youMeetAngel", &HudManager::youMeetAngel)
        .Field("tutorialCanvas", &HudManager::tutorialCanvas)
        .Field("fakeLoading", &HudManager::fakeLoading)
        .Field("whiteScreen", &HudManager::whiteScreen)
        .Field("playButton", &HudManager::playButton)
        .Field("pauseButton", &HudManager::pauseButton)
        .Field("resume", &HudManager::resume)
        .Field("backGameOver", &HudManager::backGameOver)
        .Field("returnHome", &HudManager::returnHome)
        .Field("play", &HudManager::play)
        .Field("menuButtonPlayScreen", &HudManager::menuButtonPlayScreen)
        .Field("settingMenu", &HudManager::settingMenu)
        .Field("angelAttackPower", &HudManager::angelAttackPower)
        .Field("angelHealPower", &HudManager::angelHealPower)
        .Field("confirmRevive", &HudManager::confirmRevive)
        .Field("exitRevive", &HudManager::exitRevive)
        .Field("pauseHome", &HudManager::pauseHome)
        .Field("pauseSound", &HudManager::pauseSound)
        .Field("pauseMusic", &HudManager::pauseMusic)
        .Field("pauseCoin", &HudManager::pauseCoin)
        .Field("returnToHomeCancle", &HudManager::returnToHomeCancle)
        .Field("returnToHomeConfirm", &HudManager::returnToHomeConfirm)
        .Field("HUD_Canvas", &HudManager::HUD_Canvas)
        .Field("musicMute", &HudManager::musicMute)
        .Field("musicPlay", &HudManager::musicPlay)
        .Field("effectsMute", &HudManager::effectsMute)
        .Field("effectsPlay", &HudManager::effectsPlay)
        .Field("music", &HudManager::music)
        .Field("effects", &HudManager::effects)
        .Field("stageText", &HudManager::stageText)
        .Field("levelText", &HudManager::levelText)
        .Field("fillBar", &HudManager::fillBar)
        .Field("coinContaer", &HudManager::coinContaer)
        .Field("cointext", &HudManager::cointext)
        .Field("coinsText", &HudManager::coinsText)
        .Field("particleImage", &HudManager::particleImage)
        .Field("coinImage", &HudManager::coinImage)
        .Method("ToggleUI", &HudManager::ToggleUI)
        .Method("OnStart", &HudManager::OnStart)
        .Method("OnLevelFailed", &HudManager::OnLevelFailed)
        .Method("OnlevelClear", &HudManager::OnlevelClear)
        .Method("OnlevelPause", &HudManager::OnlevelPause)
        .Method("OnLevelResume", &HudManager::OnLevelResume)
        .Method("Back", &HudManager::Back)
        .Method("Home", &HudManager::Home)
        .Method("PlayEvent", &HudManager::PlayEvent);
}

namespace {

// A level started on its own (a developer jump) may run without the facade: the tap still
// works, the event is lost, and the log says so.
void ReportDesignEvent(const char* eventId) {
    if (Analytics* analytics = Analytics::Instance.Get()) {
        analytics->LogDesignEvent(eventId);
        return;
    }
    qf::PlatformLog::Error(std::string("Quiverfall: no analytics facade; the event \"") + eventId + "\" is not sent");
}

// Without the persistent loader the scene is loaded directly, as the game manager does.
SceneLoader* LoaderOrReport(const char* target) {
    SceneLoader* loader = SceneLoader::Instance.Get();
    if (!loader)
        qf::PlatformLog::Error(std::string("Quiverfall: no scene loader; loading \"") + target + "\" directly");
    return loader;
}

// Gives null both without a manager and without its sound player, so callers need a single check.
PlayerSounds* Sounds(const GameManager* gm) {
    return gm ? gm->playerSounds.Get() : nullptr;
}

// An unset handle is skipped, which lets a HUD run without some of its panels.
void SetActive(const qf::Handle<qf::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// ---- creation and first run ------------------------------------------------------------------

void HudManager::Awake() {
    // Added before the game manager's own listeners (it adds them at its first run), so on a lost
    // level the failed panel reads the numbers of the level just lost, before the rewind.
    if (EventHandler* hub = EventHandler::Instance.Get()) {
        hub->OnLevelFailed.Add(this, &HudManager::OnLevelFailed);
        hub->OnLevelStart.Add(this, &HudManager::OnStart);
    } else {
        qf::PlatformLog::Error("Quiverfall: no event hub in the scene; the HUD hears no level start or failure");
    }
    // The listeners hold a handle and test it at each click, so a click does nothing once the
    // handle no longer leads to a HUD.
    qf::Handle<HudManager> self(this);
    // Ties a button to a member function without arguments; a button that is not set is passed
    // over.
    auto wire = [&self](const qf::Handle<qf::Button>& button, void (HudManager::*handler)()) {
        if (button)
            button->onClick.AddListener([self, handler] {
                if (self) (self.Get()->*handler)();
            });
    };
    wire(pauseButton, &HudManager::OnlevelPause);
    wire(resume, &HudManager::OnLevelResume);
    wire(backGameOver, &HudManager::Back);
    wire(returnHome, &HudManager::Home);
    wire(angelAttackPower, &HudManager::AngelPowerChosen);
    wire(angelHealPower, &HudManager::AngelPowerChosen);
    // The handlers read this handle when they run, not when they are wired, so it can be filled
    // after the wiring. It may stay empty: its users check it first.
    gameManager = GameManager::Current();
}

void HudManager::Start() {
    ShowCoins();
    if (playButton) {
        qf::Handle<HudManager> self(this);
        playButton->onClick.AddListener([self] {
            if (self) self->PlayEvent();
        });
    }
    // A tap in the first half second makes no click.
    Invoke("AttachClickSounds", kClickSoundDelay, [this] { AttachClickSounds(); });
}

void HudManager::ShowCoins() {
    // Without a manager or its preferences both read-outs show 0.
    PlayerPrefManager* prefs = gameManager ? gameManager->playerPrefManager.Get() : nullptr;
    const std::string coins = std::to_string(prefs ? prefs->GetTotalCoins() : 0);
    if (cointext) cointext->text = coins;
    if (coinsText) coinsText->text = coins;
}

void HudManager::AttachClickSounds() {
    // The sound listener captures the manager's handle instead of this HUD and looks up the sound
    // player at each click. It keeps the manager known at this moment; a later change of the field
    // does not reach it.
    qf::Handle<GameManager> gm = gameManager;
    auto click = [gm] {
        if (PlayerSounds* sounds = Sounds(gm.Get())) sounds->PlayClickSound();
    };
    // These listeners come on top of the handlers wired in Awake and Start. Each pass adds another
    // one, so this must run once per HUD or a click would sound twice.
    for (const qf::Handle<qf::Button>* button :
         {&playButton, &pauseButton, &resume, &backGameOver, &returnHome, &play, &menuButtonPlayScreen, &settingMenu,
          &angelAttackPower, &angelHealPower, &confirmRevive, &exitRevive, &pauseHome, &pauseSound, &pauseMusic,
          &pauseCoin, &returnToHomeCancle, &returnToHomeConfirm})
        if (*button) (*button)->onClick.AddListener(click);
}

// ---- level start and failure -----------------------------------------------------------------

void HudManager::ToggleUI(bool toggle) {
    SetActive(joySticks, toggle);
}

// Shows the fade layer, plays its tween if it carries one, and leaves the clean-up to EndStartFade
// 2.4 seconds later. Without a fade layer nothing is scheduled.
void HudManager::OnStart() {
    if (!levelStartFadePannel) return;
    levelStartFadePannel->SetActive(true);
    if (auto* fade = levelStartFadePannel->GetComponent<qf::TweenAnimation>()) fade->Play();
    Invoke("EndStartFade", kStartFadeSeconds, [this] { EndStartFade(); });
}

void HudManager::EndStartFade() {
    if (!levelStartFadePannel) return;
    // Stops the tween while its object is still active, then hides the layer so that it no longer
    // lies over the level.
    if (auto* fade = levelStartFadePannel->GetComponent<qf::TweenAnimation>()) fade->Stop();
    levelStartFadePannel->SetActive(false);
}

// Copies the lost level's numbers into the panel at once but opens it only after 1.5 seconds.
// Reading them in ShowFailedPanel instead would be too late, because the rewind can change them in
// between. Each read-out is filled separately, so a missing label or manager leaves just that one
// as it was.
void HudManager::OnLevelFailed() {
    GameManager* gm = gameManager.Get();
    PlayerPrefManager* prefs = gm ? gm->playerPrefManager.Get() : nullptr;
    if (levelText && gm) levelText->text = std::to_string(gm->levelNo);
    // The stored stage counts from zero, so a stored 2 is shown as 3; the level number above is
    // shown as it is.
    if (stageText && prefs) stageText->text = std::to_string(prefs->GetStageReached() + 1);
    // Takes over the fill of the level's own progress bar, so the panel shows how far the player
    // got.
    if (fillBar && gm && gm->levelProgression) fillBar->SetFillAmount(gm->levelProgression->FillAmount());
    if (levelCaption && gm) levelCaption->text = LevelCaption(gm->CurrentStageName(), gm->levelNo);
    Invoke("ShowFailedPanel", kFailedPanelDelay, [this] { ShowFailedPanel(); });
}

// Opens the panel, then takes away the joystick and sets the hero's speed to 0, so the hero is not
// steered on behind it. The time scale is left alone here, unlike in a pause.
void HudManager::ShowFailedPanel() {
    SetActive(levelFailedPannel, true);
    GameManager* gm = gameManager.Get();
    if (PlayerSounds* sounds = Sounds(gm)) sounds->PlaySound(sounds->pannelOpenSwish);
    ToggleUI(false);
    // The condition covers both the manager and the player, so without either the hero is null and
    // the speed is not touched.
    if (auto* hero = gm && gm->player ? gm->player->GetComponent<PlayerController>() : nullptr) hero->_speed = 0;
}

// Only shows the panel; time keeps running and the joystick stays.
void HudManager::OnlevelClear() {
    SetActive(levelClearedPannel, true);
}

// ---- pause, home, back -----------------------------------------------------------------------

void HudManager::OnlevelPause() {
    ReportDesignEvent("Pause:GamePlay");
    SetActive(levelPausePannel, true);
    // PauseButtonTappable takes a scale of 0 as already paused, so a second pause request cannot
    // report the event again.
    qf::Time::SetTimeScale(0);
}

void HudManager::Update() {
    // The request is tested first, so the layout and hit test behind PauseButtonTappable run only
    // when a pause was asked for.
    if (qf::Input::Get().PauseRequested() && PauseButtonTappable()) OnlevelPause();
}

// Shown, not already paused (the pause panel, an ad, the angel or the ability panel hold time
// still), and not covered by the revive offer or another panel.
bool HudManager::PauseButtonTappable() const {
    if (!pauseButton || !pauseButton->IsInteractable() || qf::Time::TimeScale() == 0) return false;
    // Checks activity in the hierarchy, so a panel that is switched on under a hidden parent does
    // not block the pause.
    for (const qf::Handle<qf::GameObject>* panel : {&levelPausePannel, &levelFailedPannel, &levelClearedPannel})
        if (*panel && (*panel)->ActiveInHierarchy()) return false;
    qf::UiSystem& ui = qf::UiSystem::Get();
    // Brings the layout up to date first, so that the button's rectangle and the hit test agree on
    // current positions.
    ui.Layout();
    qf::RectTransform* rect = pauseButton->GetRectTransform();
    // Asks which control a tap on the button's centre would reach. Anything else on top gives a
    // different answer, which also catches covers that are not in the panel list above.
    return rect && ui.SelectableAt(rect->ScreenRect().Center()) == pauseButton.Get();
}

// Undoes OnlevelPause: time runs again and the panel closes. Both steps are needed, since
// PauseButtonTappable refuses a new pause while either remains.
void HudManager::OnLevelResume() {
    qf::Time::SetTimeScale(1);
    SetActive(levelPausePannel, false);
    ReportDesignEvent("ResumeButton:Pause");
}

void HudManager::AngelPowerChosen() {
    qf::Time::SetTimeScale(1);
}

void HudManager::Home() {
    // The scale is 0 when this is reached from the pause panel, so it is put back before the scene
    // change starts.
    qf::Time::SetTimeScale(1);
    // The destination is stored before either branch starts loading, because the direct branch
    // opens only the Loading scene and does not name the menu itself.
    SceneLoader::_SceneName = SceneNameText(SceneName::DuskmarchMainMenu);
    SetActive(fakeLoading, true);
    if (SceneLoader* loader = LoaderOrReport("Loading"))
        loader->LoadMenu();
    else
        qf::Engine::Current().Scenes().LoadSceneAsync(SceneNameText(SceneName::Loading));
    if (PlayerPrefManager* prefs = gameManager ? gameManager->playerPrefManager.Get() : nullptr) prefs->SetCanPlay(0);
    ReportDesignEvent("ReturnToHome:Pause");
}

// Closes the failed panel and loads the gameplay scene again, through the loader if there is one.
// The time scale needs no reset for this panel, as ShowFailedPanel does not stop time.
void HudManager::Back() {
    SetActive(levelFailedPannel, false);
    ReportDesignEvent("Gameover:TaptoClose");
    if (SceneLoader* loader = LoaderOrReport("DuskmarchGameplay"))
        loader->LoadGameplay();
    else
        qf::Engine::Current().Scenes().LoadSceneAsync(SceneNameText(SceneName::DuskmarchGameplay));
}

// Sets time running and sends the report 0.8 seconds later; starting the hero's walk is not done
// here.
void HudManager::PlayEvent() {
    qf::Time::SetTimeScale(1);
    Invoke("ReportPlay", kPlayReportDelay, [this] { ReportPlay(); });
}

void HudManager::ReportPlay() {
    Logger::Log("play");
    ReportDesignEvent("MainMenu:Play");
}

void HudManager::togglePannel(qf::GameObject* panel) {
    if (!panel) return;
    // Goes by the panel's own flag, not by whether it is visible: one that is on under a hidden
    // parent gets switched off. Closing returns early and so makes no sound.
    if (panel->ActiveSelf()) {
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    if (PlayerSounds* sounds = Sounds(gameManager.Get())) sounds->PlaySound(sounds->pannelOpenSwish);
}

}  // namespace quiverfall
