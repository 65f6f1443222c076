// Physics components in templates: fields set by name, layer masks written as layer names, and
// a copy of the template that simulates at once.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace qf::testing {
namespace {

// A component of the game's kind holding a layer mask field, as the target search does.
class Searcher : public Component {
    QF_COMPONENT(Searcher)
public:
    // Starts empty, so the layers found after loading can only have come from the template.
    LayerMask enemyLayer = LayerMask::Nothing();
    // The string is the key that templates use for this field, and the unknown layer test expects
    // it in the error text.
    static void Reflect(TypeBuilder<Searcher>& t) { t.Field("enemyLayer", &Searcher::enemyLayer); }
};

class TemplateFieldsTest : public PhysicsTest {
protected:
    TemplateFieldsTest() {
        // Templates name components by type, so the physics types and Searcher have to be
        // registered before a test loads its text.
        RegisterPhysicsTypes();
        ComponentTypes::Register<Searcher>();
    }
};

// Loads an arrow from JSON, instantiates it and reads each field back through the component
// getters. A list of layer names must become the union of those layers.
TEST_F(TemplateFieldsTest, TemplatesSetColliderAndBodyFieldsByName) {
    TemplateResult arrow = Resources::LoadFromText(R"({"name": "Arrow", "components": [
        {"type": "BoxCollider", "size": [0.1, 0.1, 0.8], "center": [0, 0, 0.2], "isTrigger": false},
        {"type": "Rigidbody", "mass": 0.2, "useGravity": false, "constraints": 112},
        {"type": "Searcher", "enemyLayer": ["Enemy", "IgnoreBullet"]}]})",
                                                   "arrow.json");
    ASSERT_TRUE(arrow) << arrow.Error();
    GameObject* copy = engine->Instantiate(*arrow.Get(), {0, 0, 0}, math::Identity());
    auto* box = copy->GetComponent<BoxCollider>();
    auto* rb = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(box->GetSize(), Vector3(0.1f, 0.1f, 0.8f));
    EXPECT_EQ(box->GetCenter(), Vector3(0, 0, 0.2f));
    EXPECT_FLOAT_EQ(rb->GetMass(), 0.2f);
    EXPECT_FALSE(rb->UsesGravity());
    // The template writes the constraints as the plain number 112, which has to equal the
    // FreezeRotation mask.
    EXPECT_EQ(rb->GetConstraints(), uint32_t(RigidbodyConstraints::FreezeRotation));
    EXPECT_EQ(copy->GetComponent<Searcher>()->enemyLayer,
              LayerMask::Of(Layers::Enemy) | LayerMask::Of(Layers::IgnoreBullet));
    rb->SetVelocity({0, 0, 10});
    // The copy needs no further setup to simulate: 5 steps of 0.02 s at speed 10 move it 1 unit.
    Steps(5);
    EXPECT_NEAR(copy->transform->GetPosition().z, 1, 1e-3f);
}

// One misspelt name fails the whole load, even though "Enemy" beside it is valid. The error must
// give the file label, the field and the offending name.
TEST_F(TemplateFieldsTest, AnUnknownLayerNameInAMaskIsReportedWithItsPlace) {
    TemplateResult bad = Resources::LoadFromText(
        R"({"components": [{"type": "Searcher", "enemyLayer": ["Enemy", "Enemeis"]}]})", "hero.json");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.Error().find("hero.json"), std::string::npos);
    EXPECT_NE(bad.Error().find("enemyLayer"), std::string::npos);
    EXPECT_NE(bad.Error().find("'Enemeis'"), std::string::npos);
}

}  // namespace
}  // namespace qf::testing
