// The face of the ability panel: three reels spin with random ability icons and flickering
// names, stop one after another, and each stopped reel shows the ability the level offers in
// its place. Reel i always presents entry i of the level's list; the spin is presentation. Once
// the first reel has settled the reels become tappable, and the tap goes to the reel's
// AbilitiesState.
#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/player/AllPlayerAbilities.h"

namespace quiverfall {

// The images on one reel's strip.
struct DisplayItemSlot {
    static void Reflect(qf::TypeBuilder<DisplayItemSlot>& t);
    std::vector<qf::Handle<qf::Image>> SlotSprite;
};

// The icon, name and description of one ability.
struct PlayerAbilitySprite {
    static void Reflect(qf::TypeBuilder<PlayerAbilitySprite>& t);
    AllPlayerAbilities allPlayerAbility = AllPlayerAbilities::BouncyArrow;
    std::string Sprite;  // sprite name; empty for none
    std::string name;
    std::string description;
};

class SlotMachineManager : public qf::Component {
    QF_COMPONENT(SlotMachineManager)
public:
    static void Reflect(qf::TypeBuilder<SlotMachineManager>& t);

    // ---- authored on the panel ----
    std::vector<qf::Handle<qf::GameObject>> slotSkillObject;  // the moving strip of each reel
    std::vector<qf::Handle<qf::Button>> slot;                 // one per reel, each with an AbilitiesState
    std::vector<qf::Handle<qf::Text>> abilityNameTxt, abilityDescriptionTxt;
    std::vector<std::string> SkillSprites;          // icons dealt onto the strips: itemCount per reel at least
    std::vector<DisplayItemSlot> DisplayItemsSlot;  // per reel, itemCount + 1 images
    qf::Handle<qf::Image> displayResultImage;
    qf::Handle<qf::GameObject> AudioSource;  // the spinning sound, switched off when the reels settle
    int itemCount = 3;
    std::vector<PlayerAbilitySprite> playerAbilitySprites;
    std::vector<std::string> abilityName, abilityDescription;  // flickered during the spin: 7 at least
    std::vector<int> answer{2, 3, 1};                          // extra spin steps per reel

    // ---- while spinning ----
    std::vector<int> StartList;        // icons not yet dealt
    std::vector<int> ResultIndexList;  // the icons dealt at (0, 1), (1, 0) and (2, 2)
    int textlenght = 0;                // the flickered text shown last

    static constexpr float kStepSeconds = 0.03f;
    static constexpr float kStepHeight = 50;    // half an icon
    static constexpr float kStripLength = 300;  // the repeating part of a strip
    static constexpr float kSettleHeight = 9;
    static constexpr float kSettleSeconds = 0.5f;
    static constexpr float kTappableDelay = 1;
    static constexpr int kFlickerTexts = 7;

    // Steps reel i spins: 2 × (answer + (4 i + 6) × itemCount).
    int StepsOf(int reel) const;
    // Shows the icon dealt to reel `index` in the result image.
    void clickBtn(int index);
    // Every reel that presents an offer becomes tappable.
    void ButtonInteractability();
    void MarkAbilities(int reel);

    void Start() override;

private:
    int Reels() const { return static_cast<int>(slot.size()); }
    bool Offers(int reel) const;
    void ReportProblems() const;
    void Deal();
    qf::Routine Spin(int reel);
    void Settle(int reel);
    void ShowTexts(int reel, const std::string& name, const std::string& description);
    void UpdateSprite(int reel, const std::string& sprite);
};

}  // namespace quiverfall
