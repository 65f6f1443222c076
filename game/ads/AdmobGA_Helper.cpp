// The lifecycle-code table: every name is "Admob:" + unit token + ":" + event word, except the
// initialisation and adapter codes.
#include "game/ads/AdmobGA_Helper.h"

#include <array>

#include "game/ads/Analytics.h"

namespace quiverfall {

namespace {
// Indexed by the code's value.
constexpr std::array<std::string_view, 56> kEventNames = {
    "Admob:Initializing",                   // 0
    "Admob:Initialized",                    // 1
    "Admob:iAdOnLoading:Request",           // 2
    "Admob:iAdOnLoading:Loaded",            // 3
    "Admob:iAdOnLoading:ShowCall",          // 4
    "Admob:iAdOnLoading:WillDisplay",       // 5
    "Admob:iAdOnLoading:Displayed",         // 6
    "Admob:iAdOnLoading:NoInventory",       // 7
    "Admob:iAdOnLoading:Clicked",           // 8
    "Admob:iAdOnLoading:Closed",            // 9
    "Admob:iAd:Request",                    // 10
    "Admob:vAd:Request",                    // 11
    "Admob:rAd:Request",                    // 12
    "Admob:iAd:Loaded",                     // 13
    "Admob:vAd:Loaded",                     // 14
    "Admob:rAd:Loaded",                     // 15
    "Admob:iAd:ShowCall",                   // 16
    "Admob:vAd:ShowCall",                   // 17
    "Admob:rAd:ShowCall",                   // 18
    "Admob:iAd:WillDisplay",                // 19
    "Admob:vAd:WillDisplay",                // 20
    "Admob:rAd:WillDisplay",                // 21
    "Admob:iAd:Displayed",                  // 22
    "Admob:vAd:Displayed",                  // 23
    "Admob:rAd:Displayed",                  // 24
    "Admob:iAd:NoInventory",                // 25
    "Admob:vAd:NoInventory",                // 26
    "Admob:rAd:NoInventory",                // 27
    "Admob:rAd:Started",                    // 28
    "Admob:rAd:Reward",                     // 29
    "Admob:iAd:Clicked",                    // 30
    "Admob:vAd:Clicked",                    // 31
    "Admob:rAd:Clicked",                    // 32
    "Admob:iAd:Closed",                     // 33
    "Admob:vAd:Closed",                     // 34
    "Admob:rAd:Closed",                     // 35
    "Admob:Adapters:Initialized",           // 36
    "Admob:Adapters:NotInitialized",        // 37
    "Admob:rAd:PaidEvent",                  // 38
    "Admob:iAd:PaidEvent",                  // 39
    "Admob:iAdOnLoading:LoadingPaidEvent",  // 40
    "Admob:AppOpenAd:Loaded",               // 41
    "Admob:AppOpenAd:NoInventory",          // 42
    "Admob:AppOpenAd:Closed",               // 43
    "Admob:AppOpenAd:Displayed",            // 44
    "Admob:AppOpenAd:ShowCall",             // 45
    "Admob:AppOpenAd:WillDisplay",          // 46
    "Admob:AppOpenAd:Request",              // 47
    "Admob:OnLoadingAd:Loaded",             // 48
    "Admob:OnLoadingAd:NoInventory",        // 49
    "Admob:OnLoadingAd:Closed",             // 50
    "Admob:OnLoadingAd:Displayed",          // 51
    "Admob:OnLoadingAd:ShowCall",           // 52
    "Admob:OnLoadingAd:WillDisplay",        // 53
    "Admob:OnLoadingAd:Request",            // 54
    "Admob:OnLoadingAd:Clicked",            // 55
};
}  // namespace

// Turns a code into its table name by using the enumerator's number as the index, so each
// enumerator's value and its row must stay in step: InterstitialAdClicked is 30 and row 30 holds
// "Admob:iAd:Clicked". A row inserted in the middle would shift every later name. The returned
// view points at a string literal, so it stays valid for the whole run.
std::string_view AdmobGA_Helper::EventName(AdmobGAEvents code) {
    auto value = static_cast<int32_t>(code);
    // A cast can put any int32_t into the enum, so both ends are tested. With 56 rows, 55 passes,
    // while 56 and -1 return an empty view instead of reading outside the array.
    if (value < 0 || value >= static_cast<int32_t>(kEventNames.size())) return {};
    return kEventNames[static_cast<size_t>(value)];
}

// An empty name is how EventName reports an unknown code. It stops here, so no blank event reaches
// the facade.
void AdmobGA_Helper::GA_Log(AdmobGAEvents code) {
    std::string_view name = EventName(code);
    if (!name.empty()) LogGAEvent(name);
}

// The region rule is applied further on, in the facade's LogDesignEvent, so lifecycle codes are
// dropped there for a blocked region. The facade is looked up on every call, and an event sent
// before its Awake has set Instance is not queued.
void AdmobGA_Helper::LogGAEvent(std::string_view name) {
    if (Analytics* facade = Analytics::Instance.Get()) facade->LogDesignEvent(name);
}

}  // namespace quiverfall
