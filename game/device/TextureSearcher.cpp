// The texture lists' fields, by the names scenes use.
#include "game/device/TextureSearcher.h"

#include "engine/content/Content.h"

namespace quiverfall {

void TextureSearcher::Reflect(qf::TypeBuilder<TextureSearcher>& t) {
    t.Field("texturesToSearch", &TextureSearcher::texturesToSearch)
        .Field("foundTextures", &TextureSearcher::foundTextures)
        .Field("allUniqueTexturesInScene", &TextureSearcher::allUniqueTexturesInScene);
}

}  // namespace quiverfall
