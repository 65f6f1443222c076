// Component types and records that the content tests' templates are made of: a level with
// gates, waves, a platform watcher and enemy entries, a creature with a base type, and a sampler
// holding one field of every kind.
#pragma once

#include <filesystem>

#include "engine/content/Content.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {

// Gives the content tests component types and plain records whose members cover the kinds of value
// a template can hold. Each Reflect lists members under the names that JSON uses, and the loader
// fills an object through that list. RegisterContentTestTypes makes the component types known by
// name, and the ContentTest fixture calls it before a test loads anything. The fixture also points
// the global assets root at the fixture folder and puts the default back afterwards.
enum class Difficulty { Easy, Medium, Hard, Tutorial };
// Lets JSON write a value by name. Numbers are read too and follow the declaration order, so 1 is
// Medium.
QF_ENUM_NAMES(Difficulty, Easy, Medium, Hard, Tutorial)

enum class Kind { Goblin, Valkyr, Herculus };
QF_ENUM_NAMES(Kind, Goblin, Valkyr, Herculus)

enum class Slot : uint8_t {};
// With no named values, a Slot is written as a number; its uint8_t base leaves room for values up
// to 255.
QF_ENUM_NUMBERS(Slot)

class Gate : public Component {
    QF_COMPONENT(Gate)
};

class Watcher : public Component {
    QF_COMPONENT(Watcher)
};

// A record and not a component: it has no type name to register and is filled as part of the field
// or list that holds it.
struct Spawn {
    Difficulty difficulty = Difficulty::Easy;
    TemplateRef prefab;
    Handle<Transform> mark;
    int health = 40;
    std::vector<Handle<Transform>> points;
    // The strings are the JSON keys, so renaming one breaks the templates that use it, while
    // renaming the member does not.
    static void Reflect(TypeBuilder<Spawn>& t) {
        t.Field("difficulty", &Spawn::difficulty);
        t.Field("prefab", &Spawn::prefab);
        t.Field("mark", &Spawn::mark);
        t.Field("health", &Spawn::health);
        t.Field("points", &Spawn::points);
    }
};

// Mixes handles to objects, a handle to a component and a list of records, so loading it involves
// references to other parts of the same template.
class Arena : public Component {
    QF_COMPONENT(Arena)
public:
    Difficulty difficulty = Difficulty::Easy;
    int numOfEnemies = 0;
    std::vector<Handle<GameObject>> gates;
    Handle<GameObject> exit;
    std::vector<Handle<GameObject>> waves;
    Handle<Watcher> watcher;
    std::vector<Spawn> spawns;
    static void Reflect(TypeBuilder<Arena>& t) {
        t.Field("difficulty", &Arena::difficulty);
        t.Field("numOfEnemies", &Arena::numOfEnemies);
        t.Field("gates", &Arena::gates);
        t.Field("exit", &Arena::exit);
        t.Field("waves", &Arena::waves);
        t.Field("watcher", &Arena::watcher);
        t.Field("spawns", &Arena::spawns);
    }
};

// An abstract base, as enemy families have, whose fields and methods every kind inherits.
class CreatureBase : public Component {
public:
    int health = 10;
    Kind kind = Kind::Goblin;
    Handle<GameObject> weapon;
    int hitsTaken = 0;
    // Health is not held at 0, so a large amount takes it below. The count goes up by one per
    // call, whatever the amount.
    void Hit(int amount) {
        health -= amount;
        ++hitsTaken;
    }
    // The base has no QF_COMPONENT and is not registered, so templates cannot name it. Its fields
    // and methods are reached through the Base call of a derived type.
    static void Reflect(TypeBuilder<CreatureBase>& t) {
        t.Field("health", &CreatureBase::health);
        t.Field("kind", &CreatureBase::kind);
        t.Field("weapon", &CreatureBase::weapon);
        t.Method("Hit", &CreatureBase::Hit);
    }
};

class Creature : public CreatureBase {
    QF_COMPONENT(Creature)
public:
    float speed = 1;
    bool roared = false;
    void Roar() { roared = true; }
    static void Reflect(TypeBuilder<Creature>& t) {
        // Brings in the base's declarations; without it "health" and "Hit" would not be found on a
        // Creature.
        t.Base<CreatureBase>();
        t.Field("speed", &Creature::speed);
        t.Method("Roar", &Creature::Roar);
    }
};

class Echo : public Component {
    QF_COMPONENT(Echo)
public:
    TemplateRef partner;
    static void Reflect(TypeBuilder<Echo>& t) { t.Field("partner", &Echo::partner); }
};

// Read straight from a settings file or text, with no template or object around it.
struct Tuning {
    float volume = 1;
    Difficulty difficulty = Difficulty::Easy;
    std::vector<std::string> levels;
    static void Reflect(TypeBuilder<Tuning>& t) {
        t.Field("volume", &Tuning::volume);
        t.Field("difficulty", &Tuning::difficulty);
        t.Field("levels", &Tuning::levels);
    }
};

// Several members start at values other than zero, such as 7, 0.5 and "initial", so a test can
// tell a field that was left alone from one that was reset.
class Sampler : public Component {
    QF_COMPONENT(Sampler)
public:
    int count = 7;
    int64_t big = 0;
    float speed = 0.5f;
    double precise = 0;
    bool flag = false;
    std::string label = "initial";
    Kind kind = Kind::Goblin;
    std::vector<Kind> kinds;
    Slot slot{};
    Vector2 v2{0};
    Vector3 v3{0};
    Vector4 v4{0};
    Color tint;
    Quaternion turn = math::Identity();
    std::vector<int> numbers;
    Spawn spawn;
    std::vector<Spawn> spawnList;
    Handle<GameObject> part;
    // Written as the path of an object, like the object handle above, and resolved to the
    // component of this type on it.
    Handle<Sampler> self;
    Handle<Transform> partTransform;
    TemplateRef other;
    Curve curve;
    SpriteRef sprite;
    TextureRef texture;
    ClipRef clip;
    MaterialRef material;
    // Bindings written in JSON name a target object, a component type and a method. Event<float>
    // can also hand its value on to the method.
    Event<> onClick;
    Event<float> onValue;

    // These three are changed by the methods below and are not declared in Reflect, so a test can
    // read them to see which call arrived and with what value.
    int pings = 0;
    int lastSetting = 0;
    float lastValue = 0;
    void Ping() { ++pings; }
    void Set(int value) { lastSetting = value; }
    void Take(float value) { lastValue = value; }

    static void Reflect(TypeBuilder<Sampler>& t) {
        t.Field("count", &Sampler::count).Field("big", &Sampler::big).Field("speed", &Sampler::speed);
        t.Field("precise", &Sampler::precise).Field("flag", &Sampler::flag).Field("label", &Sampler::label);
        t.Field("kind", &Sampler::kind).Field("kinds", &Sampler::kinds).Field("slot", &Sampler::slot);
        t.Field("v2", &Sampler::v2).Field("v3", &Sampler::v3).Field("v4", &Sampler::v4);
        t.Field("tint", &Sampler::tint).Field("turn", &Sampler::turn).Field("numbers", &Sampler::numbers);
        t.Field("spawn", &Sampler::spawn).Field("spawnList", &Sampler::spawnList);
        t.Field("part", &Sampler::part).Field("self", &Sampler::self);
        t.Field("partTransform", &Sampler::partTransform).Field("other", &Sampler::other);
        t.Field("curve", &Sampler::curve).Field("sprite", &Sampler::sprite);
        t.Field("texture", &Sampler::texture).Field("clip", &Sampler::clip);
        t.Field("material", &Sampler::material);
        t.Field("onClick", &Sampler::onClick).Field("onValue", &Sampler::onValue);
        // Event bindings look methods up by these names, so a method missing here cannot be bound.
        t.Method("Ping", &Sampler::Ping).Method("Set", &Sampler::Set).Method("Take", &Sampler::Take);
    }
};

// CreatureBase, Spawn and Tuning are left out on purpose: the first is reached through Creature,
// and the other two are records.
inline void RegisterContentTestTypes() {
    ComponentTypes::Register<Gate>();
    ComponentTypes::Register<Watcher>();
    ComponentTypes::Register<Arena>();
    ComponentTypes::Register<Creature>();
    ComponentTypes::Register<Echo>();
    ComponentTypes::Register<Sampler>();
}

inline std::filesystem::path ContentFixtures() {
    return FixturesDir() / "content";
}

// A fresh engine, the test types registered and the fixture assets as the assets folder.
class ContentTest : public EngineTest {
protected:
    void SetUp() override {
        RegisterContentTestTypes();
        Resources::SetAssetsRoot(ContentFixtures() / "assets");
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The root is global, so it must be put back for later tests in the same process. The
        // engine is torn down first, while the fixture root is still set.
        Resources::SetAssetsRoot(Resources::DefaultAssetsRoot());
    }
};

}  // namespace qf::testing
