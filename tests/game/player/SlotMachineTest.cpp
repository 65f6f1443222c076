// The slot machine of an ability level: the deal, the three spins and their settle, the
// offers each reel presents and grants, when the reels become tappable, and broken panels.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Random.h"
#include "game/player/AbilitiesState.h"
#include "game/player/AbilityIcons.h"
#include "game/player/SlotMachineManager.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

// Plays a level until its ability panel opens, then steps the engine and reads the reels' public
// state. Open builds the level, may swap its offers before the first frame, waits for the panel
// and runs one more frame, so a test starts with the icons dealt and the spins under way. A test
// that needs a damaged panel or an empty offer list builds the level itself, because its changes
// must precede that first frame. The reels run on game time, so expectations are worked out from
// 60 frames a second and two frames per step.
class SlotMachineTest : public GameplayTest {
protected:
    // Plays the named level up to the moment its ability panel opens (1.5 s after the start).
    SlotMachineManager& Open(const std::string& level = "Abilities") { return Open(level, nullptr); }
    // The ability level offering only `offers`, set after its content check (which refuses fewer
    // than three), as a level changed at run time would.
    SlotMachineManager& OpenOffering(std::vector<AllPlayerAbilities> offers) { return Open("Abilities", &offers); }
    // A null pointer keeps the level's own offers, which is different from a pointer to an empty
    // list. The offers are replaced after BuildLevel and before the first frame, so the level
    // starts with them. The wait ends as soon as the panel is active, with 3 s as its limit.
    SlotMachineManager& Open(const std::string& level, const std::vector<AllPlayerAbilities>* offers) {
        BuildLevel(level);
        if (offers) Level().allPlayerAbilities = *offers;
        Frames(1);
        engine->StepUntil([&] { return Panel() && Panel()->ActiveSelf(); }, 3);
        Frames(1);  // the panel's first run: the deal and the spins' first steps
        return *Machine();
    }
    // Null while no machine exists, so the wait in Open can test it at each step.
    qf::GameObject* Panel() {
        SlotMachineManager* machine = Machine();
        return machine ? machine->gameObject : nullptr;
    }
    // The true argument includes inactive objects: the panel is inactive before it opens and after
    // it closes, and tests look at it at both times.
    SlotMachineManager* Machine() { return engine->FindObjectOfType<SlotMachineManager>(true); }
    bool Tappable(const SlotMachineManager& m, int reel) { return m.slot[static_cast<size_t>(reel)]->interactable; }
    float StripHeight(const SlotMachineManager& m, int reel) {
        return m.slotSkillObject[static_cast<size_t>(reel)]->transform->GetLocalPosition().y;
    }
    // Seconds from now until the first reel can be tapped.
    float SecondsUntilTappable(const SlotMachineManager& m) {
        // Unscaled time keeps counting at time scale 0, so the clock is taken here, at the call,
        // and a pause that ended earlier is not part of the result. If the reel stays locked, the
        // answer is about 10, which fails the callers' comparisons.
        float start = qf::Time::UnscaledTime();
        engine->StepUntil([&] { return Tappable(m, 0); }, 10);
        return qf::Time::UnscaledTime() - start;
    }
};

TEST_F(SlotMachineTest, EachReelSpinsItsStepsAndSettlesOnTheIconItStoppedAt) {
    SlotMachineManager& m = Open();
    EXPECT_EQ(m.StepsOf(0), 40);
    EXPECT_EQ(m.StepsOf(1), 66);
    EXPECT_EQ(m.StepsOf(2), 86);
    // The longest spin is 86 steps of two frames, 172 frames or about 2.9 s, so 5 s covers it and
    // its settle.
    Seconds(5);
    // From 300, 50 down per step, 300 up whenever below 50; then 9 up to settle.
    EXPECT_FLOAT_EQ(StripHeight(m, 0), 100 + 9);
    // The height repeats every six steps (250, 200, 150, 100, 50, then 0 lifted to 300). Reel 0
    // has 40 steps, four past a full round, and stops at 100; 66 is a multiple of six and gives
    // 300; 86 is two past and gives 200.
    EXPECT_FLOAT_EQ(StripHeight(m, 1), 300 + 9);
    EXPECT_FLOAT_EQ(StripHeight(m, 2), 200 + 9);
    EXPECT_FALSE(m.AudioSource->ActiveSelf());
}

// Watches the name under the last reel, which changes for longest, and then compares a stopped
// reel with one still turning.
TEST_F(SlotMachineTest, ReelsStopInOrderAndEachStepShowsOneOfTheFirstSevenNames) {
    SlotMachineManager& m = Open();
    std::set<std::string> first7, seen;
    for (int a = 0; a < 7; ++a) first7.emplace(LookOf(static_cast<AllPlayerAbilities>(a)).name);
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        seen.insert(m.abilityNameTxt[2]->text);
    }
    for (const std::string& name : seen) EXPECT_TRUE(first7.count(name)) << name;
    // Sixty frames are about 30 steps of this reel, so more than two different names must have
    // gone by; a frozen label would pass the check above but not this one.
    EXPECT_GT(seen.size(), 2u);
    // Reel 0 stops first (40 steps of two frames at 60 frames a second), reel 2 last.
    Seconds(0.5f);
    // Ninety frames have passed since Open. Reel 0 needs 80 and now shows its offer, while reel 2
    // needs 172.
    EXPECT_EQ(m.abilityNameTxt[0]->text, LookOf(AllPlayerAbilities::AttackSpeed).name);
    float height = StripHeight(m, 2);
    // A step takes two frames, so two frames are enough to see the strip move.
    Frames(2);
    EXPECT_NE(StripHeight(m, 2), height);  // still spinning
}

TEST_F(SlotMachineTest, TheResultImageShowsTheIconDealtToAResultPlace) {
    SlotMachineManager& m = Open();
    m.displayResultImage = Make("Result")->AddComponent<qf::Image>();
    m.clickBtn(2);
    // Result 2 is the icon at place 2 of strip 2. The deal was made when the panel opened, so the
    // button can be tried while the reels still spin.
    EXPECT_EQ(m.displayResultImage->sprite, m.DisplayItemsSlot[2].SlotSprite[2]->sprite);
    m.clickBtn(3);  // there is no fourth result: nothing changes
    EXPECT_EQ(m.displayResultImage->sprite, m.DisplayItemsSlot[2].SlotSprite[2]->sprite);
}

// The type granted, the name, the description and the four strip images must all come from the
// same entry of the level's list; otherwise a player would be shown one ability and given another.
TEST_F(SlotMachineTest, ReelIShowsAndGrantsEntryIOfTheLevel) {
    SlotMachineManager& m = Open();
    Seconds(5);
    const std::vector<AllPlayerAbilities>& offers = Level().allPlayerAbilities;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        AbilityLook look = LookOf(offers[static_cast<size_t>(i)]);
        EXPECT_EQ(m.slot[static_cast<size_t>(i)]->GetComponent<AbilitiesState>()->playerAbilities,
                  offers[static_cast<size_t>(i)]);
        EXPECT_EQ(m.abilityNameTxt[static_cast<size_t>(i)]->text, look.name);
        EXPECT_EQ(m.abilityDescriptionTxt[static_cast<size_t>(i)]->text, look.description);
        // After the stop the whole strip carries the offer's sprite, not just the place in view,
        // so the dealt icons are gone by now.
        for (const qf::Handle<qf::Image>& image : m.DisplayItemsSlot[static_cast<size_t>(i)].SlotSprite)
            EXPECT_EQ(image->sprite, look.sprite);
    }
}

TEST_F(SlotMachineTest, TheReelsBecomeTappableASecondAfterTheFirstSettlesAndNotWhilePaused) {
    SlotMachineManager& m = Open();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Tappable(m, i));
    // 40 steps of two frames, the half-second settle, one second more.
    float wait = SecondsUntilTappable(m);
    // 80 frames are 1.33 s, which with the settle and the extra second makes 2.83 s. The tolerance
    // of 0.05 s is three frames.
    EXPECT_NEAR(wait, 80.0f / 60 + 0.5f + 1, 0.05f);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Tappable(m, i));
}

TEST_F(SlotMachineTest, APauseHoldsTheSpin) {
    SlotMachineManager& m = Open();
    Seconds(0.5f);
    qf::Time::SetTimeScale(0);
    float height = StripHeight(m, 0);
    // Five seconds would be enough for the whole spin if it ran on unscaled time.
    Seconds(5);
    EXPECT_FLOAT_EQ(StripHeight(m, 0), height);
    EXPECT_FALSE(Tappable(m, 0));
    qf::Time::SetTimeScale(1);
    // Half a second was spun before the pause, so 2.83 - 0.5 = 2.33 s remain. A spin that started
    // afresh on resuming would take the full 2.83 s.
    EXPECT_NEAR(SecondsUntilTappable(m), 80.0f / 60 + 1.5f - 0.5f, 0.05f);
}

TEST_F(SlotMachineTest, AReelWithoutAnOfferIsNeverTappable) {
    SlotMachineManager& m = OpenOffering({AllPlayerAbilities::Heal});
    // The shortage must be logged once for the panel, not once for each empty reel.
    EXPECT_EQ(qf::PlatformLog::Count("level 'Abilities' offers 1 abilities for 3 reels"), 1u);
    Seconds(5);
    EXPECT_TRUE(Tappable(m, 0));
    EXPECT_FALSE(Tappable(m, 1));
    EXPECT_FALSE(Tappable(m, 2));
    EXPECT_EQ(m.abilityNameTxt[0]->text, LookOf(AllPlayerAbilities::Heal).name);
}

// Does not use Open, since here the panel is expected to be closed again. It would open at 1.5 s,
// so the first check comes just after that.
TEST_F(SlotMachineTest, ALevelOfferingNothingClosesThePanelAndReleasesTheEnemies) {
    BuildLevel("Abilities");
    Level().allPlayerAbilities.clear();
    Frames(1);
    Seconds(1.6f);
    EXPECT_EQ(qf::PlatformLog::Count("level 'Abilities' has abilities but offers none"), 1u);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_FALSE(Hud().hudPannel->ActiveSelf());
    // About 2.7 s after the start the enemies are out, although no ability was chosen to call
    // them.
    Seconds(1.1f);
    EXPECT_TRUE(Hud().hudPannel->ActiveSelf());  // the enemies have come
    // Nothing may be stored as owned: a chosen ability leaves a key under its name, as the angel
    // level's test shows with FireCircle.
    for (int a = 0; a < kAbilityCount; ++a)
        EXPECT_FALSE(Store().HasKey(AbilityName(static_cast<AllPlayerAbilities>(a))));
}

TEST_F(SlotMachineTest, OnAnAngelLevelTheEnemiesComeAtTwoSecondsAndTheChoiceCallsNoMore) {
    SlotMachineManager& m = Open("AngelAbilities");
    Seconds(0.6f);  // two seconds after the start
    EXPECT_TRUE(Hud().hudPannel->ActiveSelf());
    // Click must wait until the reel is interactable, after the spins and the delay that follows
    // them.
    ASSERT_TRUE(engine->StepUntil([&] { return m.slot[1]->interactable; }, 5));
    m.slot[1]->Click();
    EXPECT_EQ(qf::AudioSystem::Get().PlayCount(qf::sounds::ButtonClick), 1u);  // the reels click
    EXPECT_EQ(Store().GetInt("FireCircle"), 1);
    EXPECT_FALSE(Panel()->ActiveSelf());
    // The enemies came before the choice, so a call still pending here would bring them a second
    // time.
    EXPECT_FALSE(Level().IsInvoking("InvokeEnemies"));
}

TEST_F(SlotMachineTest, APanelShortOfItsPartsSaysWhatIsMissingOnceAndStillSettles) {
    BuildLevel("Abilities");
    // The parts are cut down before the first frame, so the machine meets the shortened lists in
    // its first run.
    SlotMachineManager& m = *Machine();
    m.SkillSprites.resize(5);
    m.abilityName.resize(3);
    m.answer.resize(1);
    m.DisplayItemsSlot[2].SlotSprite.resize(2);
    m.abilityDescriptionTxt.resize(2);
    Frames(1);
    engine->StepUntil([&] { return Panel()->ActiveSelf(); }, 3);
    Frames(1);
    EXPECT_EQ(qf::PlatformLog::Count("the slot machine 'AbilityCanvas' is incomplete"), 1u);
    EXPECT_TRUE(qf::PlatformLog::Contains("SkillSprites has 5 of 9"));
    EXPECT_TRUE(qf::PlatformLog::Contains("answer has 1 of 3"));
    // Despite the missing parts the spins must reach their end, or the reels would stay locked and
    // the panel could not be left by a choice.
    Seconds(6);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Tappable(m, i));
    EXPECT_EQ(m.abilityNameTxt[1]->text, LookOf(AllPlayerAbilities::FireCircle).name);
}

class SlotMachineSeedTest : public SlotMachineTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(SlotMachineSeedTest, NineDifferentIconsAreDealtAndEachStripRepeatsItsFirst) {
    // Seeding must come before Open, because the deal happens inside it.
    qf::Random::Seed(GetParam());
    SlotMachineManager& m = Open();
    std::set<std::string> icons;
    for (const DisplayItemSlot& strip : m.DisplayItemsSlot) {
        ASSERT_EQ(strip.SlotSprite.size(), 4u);
        // Place 3 is left out of the set because it repeats place 0, which lets the strip wrap
        // without a visible jump. Three strips of three places give nine entries, and the set has
        // nine members just when no icon is dealt twice.
        for (int j = 0; j < 3; ++j) icons.insert(strip.SlotSprite[static_cast<size_t>(j)]->sprite);
        EXPECT_EQ(strip.SlotSprite[3]->sprite, strip.SlotSprite[0]->sprite);
    }
    EXPECT_EQ(icons.size(), 9u);
    EXPECT_FALSE(icons.count(""));
    // The results are the icons dealt at (0, 1), (1, 0) and (2, 2).
    ASSERT_EQ(m.ResultIndexList.size(), 3u);
    // ResultIndexList holds indices into SkillSprites, not sprites, so each is looked up before it
    // is compared with the strip.
    EXPECT_EQ(m.DisplayItemsSlot[0].SlotSprite[1]->sprite, m.SkillSprites[static_cast<size_t>(m.ResultIndexList[0])]);
    EXPECT_EQ(m.DisplayItemsSlot[1].SlotSprite[0]->sprite, m.SkillSprites[static_cast<size_t>(m.ResultIndexList[1])]);
    EXPECT_EQ(m.DisplayItemsSlot[2].SlotSprite[2]->sprite, m.SkillSprites[static_cast<size_t>(m.ResultIndexList[2])]);
}

// Fixed seeds make a failing deal repeatable.
INSTANTIATE_TEST_SUITE_P(Seeds, SlotMachineSeedTest, ::testing::Values(1u, 2u, 3u, 17u, 4242u, 99991u));

}  // namespace
}  // namespace quiverfall::testing
