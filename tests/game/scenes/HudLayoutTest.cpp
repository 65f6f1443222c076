// The gameplay HUD on phone-shaped and desktop screens, read from the UI's own layout: the top
// bar's groups, the pause button, the boss bar and the owned abilities' icons never overlap and
// keep inside the safe area.
#include <gtest/gtest.h>

#include "engine/ui/Ui.h"
#include "game/scenes/GameplayHud.h"
#include "game/screens/BossBar.h"
#include "game/screens/OwnedAbilities.h"
#include "game/screens/TutorialManager.h"
#include "game/shared/PlayerSettings.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

struct Screen {
    const char* name;
    qf::Vector2 size;
    qf::UiInsets insets;
};

const Screen kScreens[] = {
    {"1080x1920", {1080, 1920}, {}},
    {"1080x2400 with a 100-pixel top inset", {1080, 2400}, {100, 0, 0, 0}},
    {"720x1600", {720, 1600}, {}},
    {"1600x900", {1600, 900}, {}},
    {"360x800 with a status bar", {360, 800}, {24, 0, 0, 0}},
};

bool Inside(const qf::Rect& inner, const qf::Rect& outer) {
    return inner.min.x >= outer.min.x - 0.01f && inner.min.y >= outer.min.y - 0.01f &&
           inner.max.x <= outer.max.x + 0.01f && inner.max.y <= outer.max.y + 0.01f;
}

// The room between two rectangles along the axis where they are apart (negative: overlap).
float Gap(const qf::Rect& a, const qf::Rect& b) {
    float x = std::max(b.min.x - a.max.x, a.min.x - b.max.x);
    float y = std::max(b.min.y - a.max.y, a.min.y - b.max.y);
    return std::max(x, y);
}

class HudLayoutTest : public GameplayTest {
protected:
    // The HUD's always-shown elements: the top bar's groups and a pause control when there is one.
    std::vector<qf::RectTransform*> HudElements() {
        std::vector<qf::RectTransform*> elements;
        qf::GameObject* bar = engine->Find("TopBar");
        EXPECT_NE(bar, nullptr);
        if (!bar) return elements;
        for (qf::Transform* child : bar->transform->Children())
            if (child->gameObject->ActiveInHierarchy())
                if (auto* rect = child->gameObject->GetComponent<qf::RectTransform>()) elements.push_back(rect);
        // Under the bar: the boss's bar and the owned abilities' icons, when shown.
        if (qf::GameObject* boss = engine->Find("BossBar"); boss && boss->ActiveInHierarchy())
            elements.push_back(boss->GetComponent<qf::RectTransform>());
        // The icons are one group: their row, kept clear of the rest, with each icon inside it.
        if (qf::GameObject* row = engine->Find("OwnedAbilities")) {
            auto* rowRect = row->GetComponent<qf::RectTransform>();
            elements.push_back(rowRect);
            for (qf::Transform* icon : row->transform->Children()) {
                if (!icon->gameObject->ActiveInHierarchy()) continue;
                const qf::Rect r = icon->gameObject->GetComponent<qf::RectTransform>()->ScreenRect();
                EXPECT_TRUE(Inside(r, rowRect->ScreenRect())) << icon->gameObject->name;
            }
        }
        for (const char* pause : {"pauseButton", "PauseButton"})
            if (qf::GameObject* button = engine->Find(pause);
                button && button->ActiveInHierarchy() && button->transform->GetParent() != bar->transform)
                elements.push_back(button->GetComponent<qf::RectTransform>());
        return elements;
    }
};

class HudLayoutBothHandsTest : public HudLayoutTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HudLayoutBothHandsTest, TopBarGroupsNeverOverlapAndKeepInsideTheSafeArea) {
    settings::SetLeftHanded(GetParam());
    BuildLevel("Meadow1");
    Frames(2);
    // A boss level with every ability owned: the fullest the HUD gets.
    engine->FindObjectOfType<BossBar>()->bar->SetActive(true);
    for (const qf::Handle<qf::Image>& icon : engine->FindObjectOfType<OwnedAbilities>()->slots)
        icon->transform->GetParent()->gameObject->SetActive(true);
    qf::UiSystem& ui = qf::UiSystem::Get();
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        ui.SetScreenSize(screen.size);
        ui.SetSafeInsets(screen.insets);
        ui.Layout();
        const qf::Rect safe = ui.SafeRect();
        std::vector<qf::RectTransform*> elements = HudElements();
        ASSERT_GE(elements.size(), 3u + 2);
        const float pixelsPerUnit = elements.front()->RootCanvas()->ScaleFactor();
        for (size_t i = 0; i < elements.size(); ++i) {
            const qf::Rect r = elements[i]->ScreenRect();
            EXPECT_TRUE(Inside(r, safe)) << elements[i]->gameObject->name << " at " << r.min.x << "," << r.min.y
                                         << " - " << r.max.x << "," << r.max.y;
            for (size_t j = i + 1; j < elements.size(); ++j)
                EXPECT_GE(Gap(r, elements[j]->ScreenRect()), kHudMinimumGap * pixelsPerUnit - 0.01f)
                    << elements[i]->gameObject->name << " and " << elements[j]->gameObject->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RightAndLeftHanded, HudLayoutBothHandsTest, ::testing::Bool());

// Left-handed, the pause button and the steering hint's hand change sides, the setting stored
// under the game's own key.
TEST_P(HudLayoutBothHandsTest, TheLeftHandedLayoutMirrorsThePauseButtonAndTheHint) {
    const bool left = GetParam();
    settings::SetLeftHanded(left);
    EXPECT_EQ(Store().GetInt(settings::kLeftHandedKey, -1), left ? 1 : 0);
    BuildLevel("Meadow1");
    Frames(1);
    qf::UiSystem& ui = qf::UiSystem::Get();
    ui.SetScreenSize({1080, 2400});
    ui.Layout();
    const float pauseX = Hud().pauseButton->GetRectTransform()->ScreenRect().Center().x;
    EXPECT_NEAR(pauseX, left ? 1080 - 99 : 99, 1);  // a margin and half the button from its edge
    const TutorialManager& tutorial = *engine->FindObjectOfType<TutorialManager>();
    EXPECT_FLOAT_EQ(tutorial.hand->GetComponent<qf::RectTransform>()->GetAnchoredPosition().x, left ? 300 : -300);
}

TEST_F(HudLayoutTest, TopBarScalesWithTheScreensWidthOnPortraitPhones) {
    BuildLevel("Meadow1");
    Frames(2);
    qf::UiSystem& ui = qf::UiSystem::Get();
    qf::RectTransform* coins = engine->Find("CoinContainer")->GetComponent<qf::RectTransform>();
    ui.SetScreenSize({1080, 2400});
    ui.Layout();
    float wide = coins->ScreenRect().Size().x;
    ui.SetScreenSize({360, 800});
    ui.Layout();
    EXPECT_NEAR(coins->ScreenRect().Size().x, wide / 3, 0.01f);
}

}  // namespace
}  // namespace quiverfall::testing
