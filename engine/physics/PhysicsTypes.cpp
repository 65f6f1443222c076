// Registers the physics components, whose fields are declared beside their classes, and reads
// layer masks written as lists of layer names.
#include <string>

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"

namespace qf {

// Turns a layer mask in authored content into bits, and registers the physics components with
// ComponentTypes. A number is taken as raw bits, so 5 sets bits 0 and 2; a list of names is
// combined one layer at a time. Bad input is reported to the reader and gives a false result.
bool FieldCodec<LayerMask>::Read(const ContentValue& value, LayerMask& out, FieldReader& reader) {
    if (value.IsInteger()) {
        int64_t bits = value.AsInteger();
        if (bits < 0 || bits > int64_t(0xFFFFFFFFu)) {
            reader.Problem("a layer mask number must be between 0 and 4294967295, not " + std::to_string(bits));
            return false;
        }
        out = LayerMask(static_cast<uint32_t>(bits));
        return true;
    }
    if (!value.IsArray()) {
        reader.Problem("a layer mask is a list of layer names or a number");
        return false;
    }
    LayerMask mask = LayerMask::Nothing();
    bool ok = true;
    // A bad entry does not end the loop, so one read reports each wrong name. An empty list gives
    // a mask of no layers.
    for (size_t i = 0; i < value.Size(); ++i) {
        ContentValue item = value[i];
        int layer = item.IsString() ? Layers::NameToLayer(item.AsString()) : -1;
        if (layer < 0) {
            reader.Problem("entry " + std::to_string(i) + " of the layer mask names no layer" +
                           (item.IsString() ? ": '" + std::string(item.AsString()) + "'" : ""));
            ok = false;
            continue;
        }
        mask = mask | LayerMask::Of(layer);
    }
    // out keeps its old value unless each entry named a layer.
    if (ok) out = mask;
    return ok;
}

void RegisterPhysicsTypes() {
    ComponentTypes::Register<BoxCollider>();
    ComponentTypes::Register<SphereCollider>();
    ComponentTypes::Register<CapsuleCollider>();
    ComponentTypes::Register<CharacterController>();
    ComponentTypes::Register<Rigidbody>();
}

}  // namespace qf
