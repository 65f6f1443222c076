// The owned abilities' icons.
#include "game/screens/OwnedAbilities.h"

#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/AbilityIcons.h"
#include "game/player/AllPlayerAbilities.h"

namespace quiverfall {

namespace {
// Each icon sits on its round backing, which is what shows and hides.
qf::GameObject* Holder(const qf::Image& icon) {
    // An icon without a parent stands in as its own holder, so callers get an object either way.
    qf::Transform* parent = icon.transform->GetParent();
    return parent ? parent->gameObject : icon.gameObject;
}
}  // namespace

void OwnedAbilities::Start() {
    RegisterAbilityIcons();
    Refresh();
}

void OwnedAbilities::Update() {
    // Unscaled time keeps the row refreshing while the game's time is slowed or stopped.
    refreshIn -= qf::Time::UnscaledDeltaTime();
    if (refreshIn > 0) return;
    refreshIn = kRefreshEvery;
    Refresh();
}

void OwnedAbilities::Refresh() {
    const PlayerPrefManager* prefs = GameManager::Store();
    size_t shown = 0;
    // Owned abilities fill the slots without gaps: owning numbers 0, 3 and 5 uses slots 0, 1 and
    // 2. Without a store nothing counts as owned and the row empties; abilities beyond the last
    // slot are not drawn.
    for (int a = 0; a < kAbilityCount && prefs; ++a) {
        const auto ability = static_cast<AllPlayerAbilities>(a);
        if (prefs->GetAbility(AbilityName(ability)) != 1 || shown >= slots.size()) continue;
        if (qf::Image* slot = slots[shown].Get()) {
            // Set only on a change: the sprite's name is a string.
            const std::string_view sprite = LookOf(ability).sprite;
            if (slot->sprite != sprite) slot->sprite = std::string(sprite);
            if (!Holder(*slot)->ActiveSelf()) Holder(*slot)->SetActive(true);
        }
        // Counted even when the slot's handle is empty, so that ability is passed over rather than
        // moved to the next slot.
        ++shown;
    }
    for (size_t i = shown; i < slots.size(); ++i)
        if (qf::Image* slot = slots[i].Get(); slot && Holder(*slot)->ActiveSelf()) Holder(*slot)->SetActive(false);
}

// Counts the holders' own active flags, so a hidden parent further up does not lower the number.
int OwnedAbilities::Shown() const {
    int n = 0;
    for (const qf::Handle<qf::Image>& slot : slots) n += slot && Holder(*slot)->ActiveSelf() ? 1 : 0;
    return n;
}

}  // namespace quiverfall
