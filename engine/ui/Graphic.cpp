// Images and texts announce themselves to their rectangle while enabled, so layout finds
// them without a search.
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qf {

void Image::Reflect(TypeBuilder<Image>& type) {
    type.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount);
}

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() {
    rect = gameObject->GetOrAddComponent<RectTransform>();
}

void Graphic::OnEnable() {
    if (rect) rect->graphic = this;
}

void Graphic::OnDisable() {
    if (rect && rect->graphic == this) rect->graphic = nullptr;
}

void Graphic::OnDestroy() {
    OnDisable();
}

float Image::FillAmount() const {
    // A template writes the share straight into the field, so it is kept in range here.
    return fillAmount == fillAmount ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
}

void Image::SetFillAmount(float amount) {
    // NaN would stick forever; treat it as empty.
    fillAmount = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

}  // namespace qf
