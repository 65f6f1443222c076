// The user's consent as the mediation networks get it: true only when consent was obtained or
// is not required, sent to the network a ready adapter belongs to ("corvana", "applovin",
// "ironsource", the first match in that order), and sent again whenever the outcome changes.
#pragma once

#include <string>

namespace quiverfall {

class MediationConsent {
public:
    // Consent obtained or not required, as the consent SDK holds it now.
    static bool ConsentFlag();
    // Passes `flag` to the network of this adapter class name, with its log line and design
    // event; false when the name belongs to none of the three networks.
    static bool Send(const std::string& className, bool flag);
    // A consent flow or withdrawal has ended: the ad manager re-sends to its ready adapters
    // when the flag changed.
    static void OutcomeChanged();
};

}  // namespace quiverfall
