// The text element's fields, by the names templates use.
#include "engine/ui/Text.h"

#include "engine/content/Content.h"

namespace qf {

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor);
}

}  // namespace qf
