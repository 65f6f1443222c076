// The quality preset's fields, by the names templates use.
#include "game/device/QualityParameters.h"

#include "engine/content/Content.h"

namespace quiverfall {

// Binds each field of the quality preset to the text name content uses for it. The member can be
// renamed if its pointer here follows, but changing a string breaks the match with templates
// already written.
void QualityParameters::Reflect(qf::TypeBuilder<QualityParameters>& t) {
    t.Field("profileAdjusted", &QualityParameters::profileAdjusted)
        .Field("myDeviceTier", &QualityParameters::myDeviceTier)
        .Field("deviceScore", &QualityParameters::deviceScore)
        .Field("mainCamFar", &QualityParameters::mainCamFar)
        .Field("secondaryCamFar", &QualityParameters::secondaryCamFar)
        .Field("shadowSettings", &QualityParameters::shadowSettings)
        .Field("activateHighMeshSet", &QualityParameters::activateHighMeshSet);
}

}  // namespace quiverfall
