// Dealing the icons, the three spins, the settle and the offers of the ability panel.
#include "game/player/SlotMachineManager.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/player/AbilitiesState.h"
#include "game/player/PlayerSounds.h"

namespace quiverfall {

// Runs the ability panel from dealing to tapping. Start reports gaps in the setup, fills
// StartList, lets Deal spread it over the strips and starts one Spin routine per reel, all running
// side by side. A finished Spin writes the level's offer onto its reel through MarkAbilities and
// then calls Settle, whose end silences the spinning sound and, after a delay, lets
// ButtonInteractability unlock the reels. Lists set in the template may be short, so most reads go
// through At, which gives null outside the list.
void DisplayItemSlot::Reflect(qf::TypeBuilder<DisplayItemSlot>& t) {
    t.Field("SlotSprite", &DisplayItemSlot::SlotSprite);
}

void PlayerAbilitySprite::Reflect(qf::TypeBuilder<PlayerAbilitySprite>& t) {
    t.Field("allPlayerAbility", &PlayerAbilitySprite::allPlayerAbility)
        .Field("Sprite", &PlayerAbilitySprite::Sprite)
        .Field("name", &PlayerAbilitySprite::name)
        .Field("description", &PlayerAbilitySprite::description);
}

void SlotMachineManager::Reflect(qf::TypeBuilder<SlotMachineManager>& t) {
    t.Field("slotSkillObject", &SlotMachineManager::slotSkillObject)
        .Field("slot", &SlotMachineManager::slot)
        .Field("abilityNameTxt", &SlotMachineManager::abilityNameTxt)
        .Field("abilityDescriptionTxt", &SlotMachineManager::abilityDescriptionTxt)
        .Field("SkillSprites", &SlotMachineManager::SkillSprites)
        .Field("DisplayItemsSlot", &SlotMachineManager::DisplayItemsSlot)
        .Field("displayResultImage", &SlotMachineManager::displayResultImage)
        .Field("AudioSource", &SlotMachineManager::AudioSource)
        .Field("itemCount", &SlotMachineManager::itemCount)
        .Field("playerAbilitySprites", &SlotMachineManager::playerAbilitySprites)
        .Field("abilityName", &SlotMachineManager::abilityName)
        .Field("abilityDescription", &SlotMachineManager::abilityDescription)
        .Field("answer", &SlotMachineManager::answer)
        .Method("clickBtn", &SlotMachineManager::clickBtn)
        .Method("ButtonInteractability", &SlotMachineManager::ButtonInteractability);
}

namespace {

// The pointer leads into the list itself, so it holds only until the list is changed.
template <class T>
const T* At(const std::vector<T>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

LevelManager* Level() {
    return GameManager::Level();
}

PlayerSounds* Sounds() {
    return GameManager::Sounds();
}

const std::string kNoText;

std::string LevelName(const LevelManager& level) {
    return level.gameObject->name;
}

// The reels whose strip positions hold the three results: reel 0 stops on its second icon,
// reel 1 on its first, reel 2 on its third.
bool IsResult(int reel, int row) {
    return (reel == 0 && row == 1) || (reel == 1 && row == 0) || (reel == 2 && row == 2);
}

}  // namespace

// A step is half an icon, hence the factor 2. With three icons a strip repeats after six steps, so
// the itemCount part adds whole loops and answer alone decides the stop. By default reel 0 takes 2
// * (2 + 6 * 3) = 40 steps, reel 1 takes 66 and reel 2 takes 86, which makes them stop in turn.
int SlotMachineManager::StepsOf(int reel) const {
    const int* extra = At(answer, reel);
    return 2 * ((extra ? *extra : 0) + (4 * reel + 6) * itemCount);
}

// MarkAbilities relies on this test: once it passes, the level, the reel's entry in the level's
// list, the button and its AbilitiesState can be used without further checks.
bool SlotMachineManager::Offers(int reel) const {
    LevelManager* level = Level();
    const qf::Handle<qf::Button>* button = At(slot, reel);
    return level && level->haveAbilities && reel < static_cast<int>(level->allPlayerAbilities.size()) && button &&
           *button && (*button)->GetComponent<AbilitiesState>();
}

// A broken panel still spins what it can: every list is read within its length. The problems
// are told once, naming the panel.
void SlotMachineManager::ReportProblems() const {
    std::string problems;
    // Adds "what has x of y" to the message when a list is too short, with a semicolon between
    // entries.
    auto shortOf = [&](const char* what, size_t have, size_t need) {
        if (have >= need) return;
        problems += std::string(problems.empty() ? "" : "; ") + what + " has " + std::to_string(have) + " of " +
                    std::to_string(need);
    };
    const size_t reels = slot.size();
    // One image more than there are icons, for the first icon repeated at the strip's end.
    const size_t images = static_cast<size_t>(std::max(itemCount, 0)) + 1;
    shortOf("slotSkillObject", slotSkillObject.size(), reels);
    shortOf("abilityNameTxt", abilityNameTxt.size(), reels);
    shortOf("abilityDescriptionTxt", abilityDescriptionTxt.size(), reels);
    shortOf("answer", answer.size(), reels);
    shortOf("DisplayItemsSlot", DisplayItemsSlot.size(), reels);
    for (size_t i = 0; i < std::min(reels, DisplayItemsSlot.size()); ++i)
        shortOf(("DisplayItemsSlot[" + std::to_string(i) + "].SlotSprite").c_str(),
                DisplayItemsSlot[i].SlotSprite.size(), images);
    // Three reels of three icons need 9 sprites.
    shortOf("SkillSprites", SkillSprites.size(), reels * (images - 1));
    shortOf("abilityName", abilityName.size(), kFlickerTexts);
    shortOf("abilityDescription", abilityDescription.size(), kFlickerTexts);
    if (!problems.empty())
        qf::PlatformLog::Error("Quiverfall: the slot machine '" + gameObject->name + "' is incomplete: " + problems);
    LevelManager* level = Level();
    // An empty list is left out here because Start reports that case itself.
    if (level && level->haveAbilities && !level->allPlayerAbilities.empty() && level->allPlayerAbilities.size() < reels)
        qf::PlatformLog::Error("Quiverfall: level '" + LevelName(*level) + "' offers " +
                               std::to_string(level->allPlayerAbilities.size()) + " abilities for " +
                               std::to_string(reels) + " reels; the reels without an offer stay untappable");
}

void SlotMachineManager::Start() {
    ReportProblems();
    // Without an offer no reel could become tappable and the player would be stuck on the panel,
    // so it closes before anything spins.
    if (LevelManager* level = Level(); level && level->haveAbilities && level->allPlayerAbilities.empty()) {
        qf::PlatformLog::Error("Quiverfall: level '" + LevelName(*level) +
                               "' has abilities but offers none; the panel closes and the enemies come");
        CloseAbilityPanel(gameObject);
        return;
    }
    StartList.clear();
    // The numbers are indexes into SkillSprites, one per place on the strips: 0 to 8 for three
    // reels of three icons. Deal uses the list up, so it must be filled first.
    for (int k = 0; k < itemCount * Reels(); ++k) StartList.push_back(k);
    for (const qf::Handle<qf::Button>& button : slot)
        if (button)
            button->onClick.AddListener([] {
                if (PlayerSounds* sounds = Sounds()) sounds->PlayClickSound();
            });
    Deal();
    for (int i = 0; i < Reels(); ++i) StartRoutine(Spin(i));
}

// The icons go onto the strips as a random permutation, without repetition; each strip ends
// with its first icon again so that its loop is seamless.
void SlotMachineManager::Deal() {
    ResultIndexList.clear();
    for (int i = 0; i < Reels(); ++i) {
        const DisplayItemSlot* strip = At(DisplayItemsSlot, i);
        for (int j = 0; j < itemCount; ++j) {
            // Locks the reel until ButtonInteractability decides again after the spin.
            if (slot[static_cast<size_t>(i)]) slot[static_cast<size_t>(i)]->interactable = false;
            if (StartList.empty()) continue;
            int k = qf::Random::Range(0, static_cast<int>(StartList.size()));
            int icon = StartList[static_cast<size_t>(k)];
            // Reels are dealt in ascending order, so with three reels of three icons entry i
            // belongs to reel i, as clickBtn expects. The icon is noted even when its sprite is
            // missing, which keeps that order.
            if (IsResult(i, j)) ResultIndexList.push_back(icon);
            const std::string* sprite = At(SkillSprites, icon);
            if (strip && sprite) {
                // The first icon also goes to row itemCount; the other icons get row -1, for which
                // At returns null.
                for (int row : {j, j == 0 ? itemCount : -1})
                    if (const qf::Handle<qf::Image>* image = At(strip->SlotSprite, row); image && *image)
                        (*image)->sprite = *sprite;
            }
            // Taking the dealt number out is what prevents a repeat.
            StartList.erase(StartList.begin() + k);
        }
    }
}

qf::Routine SlotMachineManager::Spin(int reel) {
    const int steps = StepsOf(reel);
    for (int s = 0; s < steps; ++s) {
        const qf::Handle<qf::GameObject>* strip = At(slotSkillObject, reel);
        // A reel without a strip still goes through its steps and texts, so it ends on time and
        // gets its offer.
        qf::Transform* moving = strip && *strip ? (*strip)->transform : nullptr;
        qf::Vector3 position = moving ? moving->GetLocalPosition() : qf::Vector3(0);
        position.y -= kStepHeight;
        int b = qf::Random::Range(0, kFlickerTexts);
        textlenght = b;
        const std::string* name = At(abilityName, b);
        const std::string* description = At(abilityDescription, b);
        ShowTexts(reel, name ? *name : kNoText, description ? *description : kNoText);
        // Moves the strip back by one full loop, which looks the same. From 50 a step gives 0,
        // which becomes 300; the following steps run through 250, 200, 150 and 100 to 50 again.
        if (position.y < kStepHeight) position.y += kStripLength;
        if (moving) moving->SetLocalPosition(position);
        co_await qf::WaitForSeconds(kStepSeconds);
    }
    // Comes after the last flicker, which would otherwise overwrite the offer's name and
    // description.
    MarkAbilities(reel);
    if (PlayerSounds* sounds = Sounds()) sounds->PlaySound(sounds->powerUpStop);
    Settle(reel);
}

void SlotMachineManager::Settle(int reel) {
    // The callback runs later, when the panel may be gone; the handle lets it notice that and
    // stop.
    qf::Handle<SlotMachineManager> self(this);
    auto settled = [self] {
        if (!self) return;
        if (self->AudioSource) self->AudioSource->SetActive(false);
        // Each reel asks for the same switch: the first to settle makes them all tappable.
        self->Invoke("ButtonInteractability", kTappableDelay, [raw = self.Get()] { raw->ButtonInteractability(); });
    };
    const qf::Handle<qf::GameObject>* strip = At(slotSkillObject, reel);
    if (!strip || !*strip) {
        // Without a strip there is no tween to end, so a timer of the same length runs the
        // callback and the reel still helps to unlock the panel.
        Invoke("Settled", kSettleSeconds, settled);
        return;
    }
    qf::Transform& moving = *(*strip)->transform;
    qf::Tweens::LocalMoveAxis(moving, qf::Axis::Y, moving.GetLocalPosition().y + kSettleHeight, kSettleSeconds)
        .SetEase(qf::Ease::InOutCubic)
        .OnComplete(settled);
}

void SlotMachineManager::ButtonInteractability() {
    // Goes over every reel, so one without an offer is locked again rather than skipped.
    for (int i = 0; i < Reels(); ++i)
        if (slot[static_cast<size_t>(i)]) slot[static_cast<size_t>(i)]->interactable = Offers(i);
}

void SlotMachineManager::MarkAbilities(int reel) {
    if (!Offers(reel)) return;
    AllPlayerAbilities offer = Level()->allPlayerAbilities[static_cast<size_t>(reel)];
    slot[static_cast<size_t>(reel)]->GetComponent<AbilitiesState>()->playerAbilities = offer;
    auto found = std::find_if(playerAbilitySprites.begin(), playerAbilitySprites.end(),
                              [offer](const PlayerAbilitySprite& s) { return s.allPlayerAbility == offer; });
    // An ability without an entry gets blank texts, and the strip keeps the icons it was dealt.
    PlayerAbilitySprite entry = found != playerAbilitySprites.end() ? *found : PlayerAbilitySprite{offer, {}, {}, {}};
    ShowTexts(reel, entry.name, entry.description);
    // Whatever position the strip stopped in, the reel shows the offer.
    if (!entry.Sprite.empty()) UpdateSprite(reel, entry.Sprite);
}

void SlotMachineManager::ShowTexts(int reel, const std::string& name, const std::string& description) {
    if (const qf::Handle<qf::Text>* text = At(abilityNameTxt, reel); text && *text) (*text)->text = name;
    if (const qf::Handle<qf::Text>* text = At(abilityDescriptionTxt, reel); text && *text) (*text)->text = description;
}

void SlotMachineManager::UpdateSprite(int reel, const std::string& sprite) {
    const DisplayItemSlot* strip = At(DisplayItemsSlot, reel);
    if (!strip) return;
    // Includes the repeated image at the end, so the loop's seam shows the offer too.
    for (const qf::Handle<qf::Image>& image : strip->SlotSprite)
        if (image) image->sprite = sprite;
}

// The index leads to a dealt icon and that icon to its sprite; if either is out of range, the
// result image keeps its picture.
void SlotMachineManager::clickBtn(int index) {
    const int* icon = At(ResultIndexList, index);
    const std::string* sprite = icon ? At(SkillSprites, *icon) : nullptr;
    if (displayResultImage && sprite) displayResultImage->sprite = *sprite;
}

}  // namespace quiverfall
