// Registers the ads and consent components with the content.
#pragma once

namespace quiverfall {

void RegisterAdsTypes();

}  // namespace quiverfall
