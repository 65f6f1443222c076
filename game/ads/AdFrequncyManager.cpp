// The cooldown bookkeeping, on the scaled game clock.
#include "game/ads/AdFrequncyManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace quiverfall {

namespace {
float Now() {
    return qf::Time::GameTime();
}
// The text names 6 seconds whatever the configured cooldown.
constexpr const char* kTooSoon = "It's been less than 6 seconds since the last ad. Skipping this ad.";
}  // namespace

void AdFrequncyManager::Init() {
    // Starting at game time 0 with a cooldown of 6 stores -6, so the first check gets 0 - (-6) = 6
    // and passes. Raising the cooldown after this call would hold the first ad back.
    lastAdCloseTime = Now() - COOLDOWN_DURATION;
    appOpenlastAdCloseTime = Now() - appOpenAdFrequncyTime;
}

void AdFrequncyManager::OnAdClosed() {
    lastAdCloseTime = Now();
}

void AdFrequncyManager::OnAdClosedAppOpen() {
    // Leaves lastAdCloseTime alone; the general cooldown restarts only through OnAdClosed.
    appOpenlastAdCloseTime = Now();
}

bool AdFrequncyManager::CanShowAd() {
    // Exactly the cooldown is enough.
    if (Now() - lastAdCloseTime >= COOLDOWN_DURATION) return true;
    qf::PlatformLog::Info(kTooSoon);
    return false;
}

bool AdFrequncyManager::CanShowAppOpenAd() {
    if (Now() - appOpenlastAdCloseTime >= appOpenAdFrequncyTime) return true;
    qf::PlatformLog::Info(kTooSoon);
    return false;
}

}  // namespace quiverfall
