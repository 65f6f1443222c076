// How the consent SDK stand-in behaves: how long its requests take, whether it is offline,
// whether the user's region needs consent, whether a form exists or fails to load, and the
// answers a headless run gives to the forms it shows. Read from assets/config/consent_sdk.json
// (or --consent-settings FILE):
//
//   { "latencySeconds": 0.4, "offline": false, "consentRequired": true,
//     "formAvailable": true, "formLoadError": "",
//     "answers": ["accept"], "answerSeconds": 1.5 }
//
// Answers, in the order the forms appear: "accept" or "refuse" for the consent form, "keep" or
// "withdraw" for the privacy options, "error" for a form that fails to show. In a window they are
// ignored: the player taps the dialog's buttons. Every field is optional; an unknown field or a
// value of the wrong type rejects the whole file with one message naming file and field.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/settings/SettingsFile.h"

namespace qf::sdk {

struct ConsentSettings {
    double latencySeconds = 0.4;  // real seconds per information update or form load
    bool offline = false;         // the information update fails
    bool consentRequired = true;  // the user's region asks for consent
    bool formAvailable = true;
    std::string formLoadError;  // every form load fails with this text when set
    std::vector<std::string> answers;
    double answerSeconds = 1.5;  // real seconds from a form's appearance to its scripted answer
    // Set by the program, not the file: answers are given only when no player can tap.
    bool scriptAnswers = false;
};

using ConsentSettingsResult = SettingsResult<ConsentSettings>;

ConsentSettingsResult ParseConsentSettings(std::string_view text, std::string_view fileName);
ConsentSettingsResult LoadConsentSettings(const std::filesystem::path& file);

}  // namespace qf::sdk
