// One set of ad-network identifiers: the app and its four full-screen units.
#pragma once

#include <string>

namespace quiverfall {

struct AdmobId {
    std::string ADMOB_APP_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_REWARDED_AD_ID;
    std::string ADMOB_ONLOADING_INTERTITIAL_ID;
    std::string APP_OPEN_AD_ID;
};

}  // namespace quiverfall
