// Opens a web page (the privacy policy) in the system browser. The address goes to the opener
// program as one argument of its own: no shell ever sees it, so no character in it is special.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

class Browser {
public:
    // Starts the opener with `address` as its last argument and returns at once (the opener is
    // reaped in the background). Only http and https addresses without control characters (C0,
    // DEL or C1) are opened; anything else, or an opener that cannot be started, is logged and
    // returns false.
    static bool OpenUrl(std::string_view address);
    // The address as a log line may show it: each control character written as \uXXXX.
    static std::string Spelled(std::string_view address);

    // The program and leading arguments that open an address; {"xdg-open"} to start with. The
    // program is looked up on PATH.
    static void SetOpenerCommand(std::vector<std::string> command);
    static std::vector<std::string> OpenerCommand();

    // Replaces starting a process: receives the full argument list (program first) and says
    // whether it started. For tests and for platforms with their own way to open pages.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;
    static void SetLauncher(Launcher launcher);

    // Waits until every opener started so far has exited (tests; a clean shutdown).
    static void WaitForOpeners();

    // The default opener and no launcher.
    static void ResetToDefaults();
};

}  // namespace qf
