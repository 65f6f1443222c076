// The main menu's buttons and switches.
#include "game/screens/MainMenu.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Browser.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/Analytics.h"
#include "game/ads/UMPConsentManager.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Constant.h"
#include "game/shared/PlayerSettings.h"

namespace quiverfall {

// Paints the menu's switches from the current settings and takes a tap on Play through to the
// gameplay scene. Start gives Play its first listener at once and starts WireGameplay, which adds
// the loading listener after a short wait; playTapped carries an early tap across that gap. The
// toggles change the shared setting first and then redraw text, colour and sources from it, so the
// display holds no state of its own. OnDisable ends the wait and clears Play's listeners. The
// names registered here are text, so renaming a member does not rename its entry.
void MainMenu::Reflect(qf::TypeBuilder<MainMenu>& t) {
    t.Field("Play", &MainMenu::Play)
        .Field("fakeLoading", &MainMenu::fakeLoading)
        .Field("mainMenu", &MainMenu::mainMenu)
        .Field("settingMenu", &MainMenu::settingMenu)
        .Field("sfxText", &MainMenu::sfxText)
        .Field("MusicText", &MainMenu::MusicText)
        .Field("sfxSwitch", &MainMenu::sfxSwitch)
        .Field("musicSwitch", &MainMenu::musicSwitch)
        .Field("switchOnColor", &MainMenu::switchOnColor)
        .Field("switchOffColor", &MainMenu::switchOffColor)
        .Field("allAudioSource", &MainMenu::allAudioSource)
        .Field("allAudioMusic", &MainMenu::allAudioMusic)
        .Field("privacyPolicyUrl", &MainMenu::privacyPolicyUrl)
        .Method("PlayEvent", &MainMenu::PlayEvent)
        .Method("SFXToggle", &MainMenu::SFXToggle)
        .Method("MusicToggle", &MainMenu::MusicToggle)
        .Method("PrivacyPolicyButton", &MainMenu::PrivacyPolicyButton)
        .Method("WithDrawConsent", &MainMenu::WithDrawConsent)
        .Method("ConsentStatus", &MainMenu::ConsentStatus);
}

namespace {

constexpr float kGameplayWiringDelay = 0.1f;
// The withdrawal's answer when consent is required again: the next launch asks once more.
constexpr int kConsentRequired = 2;

const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

// Sources are switched by activating or deactivating their whole objects; empty handles are
// skipped, so a list may have gaps.
void SetAll(const std::vector<qf::Handle<qf::GameObject>>& objects, bool active) {
    for (const qf::Handle<qf::GameObject>& o : objects)
        if (o) o->SetActive(active);
}

}  // namespace

void MainMenu::Start() {
    sceneLoader = SceneLoader::Instance.Get();
    ShowSwitches();
    if (!Play) return;
    // Added before the wait, so a tap within the first tenth of a second still raises the cover
    // and is remembered in playTapped.
    Play->onClick.AddListener([this] {
        PlayEvent();
        playTapped = true;
    });
    wiring = StartRoutine(WireGameplay());
}

// The loading cover is up before the gameplay scene starts loading: the level is wired to Play a
// tenth of a second of real time after the menu starts (an ad on screen does not stretch it), and
// a tap that came sooner loads it then.
qf::Routine MainMenu::WireGameplay() {
    co_await qf::WaitForSecondsRealtime(kGameplayWiringDelay);
    // Checked again after the wait, because the button may have gone in the meantime.
    if (!Play) co_return;
    Play->onClick.AddListener([this] { LoadGameplay(); });
    // A tap at 0.05 s met only the first listener, so its load is made up here. A tap at 0.3 s
    // meets both listeners after this check has passed, so it loads once too.
    if (playTapped) LoadGameplay();
}

void MainMenu::LoadGameplay() {
    if (SceneLoader* loader = sceneLoader.Get()) loader->LoadGameplay();
}

void MainMenu::OnDisable() {
    // The wait is stopped as well as the listeners cleared: if it ran on, it would put the loading
    // listener back on Play, or load the level for an early tap after the menu was disabled.
    StopRoutine(wiring);
    if (Play) Play->onClick.RemoveAllListeners();
}

// The menu opens with the switches as they are, not as the scene was authored.
void MainMenu::ShowSwitches() {
    ShowSwitch(sfxText, sfxSwitch, Constant::SFX);
    ShowSwitch(MusicText, musicSwitch, Constant::Music);
    SetAll(allAudioSource, Constant::SFX);
    SetAll(allAudioMusic, Constant::Music);
    ShowSwitch(shakeText, shakeSwitch, settings::ReducedShake());
    ShowSwitch(leftHandText, leftHandSwitch, settings::LeftHanded());
}

void MainMenu::ReducedShakeToggle() {
    // The switch is drawn from the setting read back after the write, not from the value passed
    // in.
    settings::SetReducedShake(!settings::ReducedShake());
    ShowSwitch(shakeText, shakeSwitch, settings::ReducedShake());
}

void MainMenu::LeftHandedToggle() {
    settings::SetLeftHanded(!settings::LeftHanded());
    ShowSwitch(leftHandText, leftHandSwitch, settings::LeftHanded());
}

void MainMenu::ShowSwitch(const qf::Handle<qf::Text>& text, const qf::Handle<qf::Image>& button, bool on) const {
    if (text) text->text = OnOff(on);
    if (button) button->color = on ? switchOnColor : switchOffColor;
}

void MainMenu::PlayEvent() {
    if (Analytics* analytics = Analytics::Instance.Get()) analytics->LogDesignEvent("MainMenu:Play");
    if (fakeLoading) fakeLoading->SetActive(true);
    if (mainMenu) mainMenu->SetActive(false);
}

void MainMenu::togglePannel(qf::GameObject* panel) {
    if (!settingMenu || !panel) return;
    // Only settingMenu changes. Given settingMenu itself, each call flips it; given another
    // object, repeated calls give the same result until that object's own state changes.
    settingMenu->SetActive(!panel->ActiveSelf());
}

void MainMenu::SFXToggle() {
    // Flipped first, since the text, the colour and the sources below are all set from the new
    // value.
    Constant::SFX = !Constant::SFX;
    ShowSwitch(sfxText, sfxSwitch, Constant::SFX);
    SetAll(allAudioSource, Constant::SFX);
}

void MainMenu::MusicToggle() {
    Constant::Music = !Constant::Music;
    ShowSwitch(MusicText, musicSwitch, Constant::Music);
    SetAll(allAudioMusic, Constant::Music);
}

void MainMenu::PrivacyPolicyButton() {
    if (!qf::Browser::OpenUrl(privacyPolicyUrl))
        qf::PlatformLog::Error("MainMenu: the privacy policy \"" + qf::Browser::Spelled(privacyPolicyUrl) +
                               "\" cannot be opened");
    if (Analytics* analytics = Analytics::Instance.Get()) analytics->LogDesignEvent("PrivacyPolicy:Clicked");
}

void MainMenu::WithDrawConsent() {
    UMPConsentManager* consent = UMPConsentManager::Instance.Get();
    if (!consent) return;
    // The answer may come after the menu is gone, so the callback holds a handle and looks the
    // menu up again instead of keeping a bare pointer.
    qf::Handle<MainMenu> self(this);
    consent->WihtdrawConsent([self](int status) {
        if (MainMenu* menu = self.Get()) menu->ConsentStatus(status);
    });
}

void MainMenu::ConsentStatus(int consentStatus) {
    // Status 2 stores "CCPA" as 0; with another status the stored value stays as it was.
    if (consentStatus == kConsentRequired) SetCCPAStatus(false);
}

void MainMenu::SetCCPAStatus(bool val) {
    qf::PreferenceStore::Instance().SetInt("CCPA", val ? 1 : 0);
}

}  // namespace quiverfall
