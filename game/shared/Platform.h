// What the game asks of the device outside the engine's scene services: reachability for now.
#pragma once

namespace quiverfall {

class Platform {
public:
    static bool IsInternetReachable();
};

}  // namespace quiverfall
