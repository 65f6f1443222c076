// The picture of a consent form: a dark cover over the game and a card with the question and two
// buttons, plain UI controls on a canvas above the game's, so the window, a tap by name and a
// headless run see the same form. The consent form asks "ConsentAccept" or "ConsentRefuse"; the
// privacy options offer "PrivacyKeep" or "PrivacyWithdraw".
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Object.h"

namespace qf {
class GameObject;
}

namespace qf::sdk {

class ConsentDialog {
public:
    // Built on the running engine and kept across scene loads until answered. `onAnswer` receives
    // "accept", "refuse", "keep" or "withdraw".
    ConsentDialog(bool consentForm, const std::function<void(std::string_view answer)>& onAnswer);
    ~ConsentDialog();
    ConsentDialog(const ConsentDialog&) = delete;
    ConsentDialog& operator=(const ConsentDialog&) = delete;

    static constexpr const char* kRoot = "ConsentDialog";

private:
    Handle<GameObject> root;
};

}  // namespace qf::sdk
