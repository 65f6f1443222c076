// Lists of textures gathered by hand in a scene (the ones to look for, found, and every distinct
// one); a tool for tuning texture sizes, with no behaviour of its own.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace quiverfall {

class TextureSearcher : public qf::Component {
    QF_COMPONENT(TextureSearcher)
public:
    static void Reflect(qf::TypeBuilder<TextureSearcher>& t);

    std::vector<std::shared_ptr<qf::Texture>> texturesToSearch;
    std::vector<std::shared_ptr<qf::Texture>> foundTextures;
    std::vector<std::shared_ptr<qf::Texture>> allUniqueTexturesInScene;
};

}  // namespace quiverfall
