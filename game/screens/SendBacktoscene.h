// The loading scene's work: under the loading cover it waits, shows an interstitial between
// levels, and opens the scene the scene loader names (`SceneLoader::_SceneName`).
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class SendBacktoscene : public qf::Component {
    QF_COMPONENT(SendBacktoscene)
public:
    static void Reflect(qf::TypeBuilder<SendBacktoscene>& t);

    qf::Handle<qf::GameObject> fakeLoading;  // the loading cover

    void Start() override;

private:
    qf::Routine SendBack();
};

}  // namespace quiverfall
