// Reading scene data into scene objects: every field kind, references, the object record, and the
// errors that keep a broken scene from loading.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"

namespace {

namespace fs = std::filesystem;
using platform::Engine;

// A record inside a field: a bus stop with its own fields, a reference and a list among them.
struct Stop {
    std::string name;
    // The record "Second" in kEveryKind gives no wait, and the test expects this 0 to be left
    // standing.
    float wait = 0;
    // Written in the scene as an object path. A record that leaves it out ends up with a null
    // reference, as the second entry of stops does.
    platform::ObjectRef marker;
    std::vector<int> seats;

    // Ties each JSON key to its member. The name given here reaches the user: a wrong key in a
    // stop is reported as unknown field "bench" of Stop.
    static void Describe(platform::RecordBuilder<Stop>& r) {
        r.Name("Stop")
            .Field("name", &Stop::name)
            .Field("wait", &Stop::wait)
            .Field("marker", &Stop::marker)
            .Field("seats", &Stop::seats);
    }
};

// A component with a field of every kind.
class TestThing : public platform::Component {
public:
    // The defaults of the flag, the numbers and the vectors differ from what kEveryKind writes, so
    // a field the loader skipped would fail EveryFieldKindLoads. Keep them different when adding a
    // field.
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    glm::vec2 offset{0};
    glm::vec3 heading{0};
    glm::vec4 bounds{0};
    platform::Color tint;
    std::vector<float> weights;
    std::vector<std::string> words;
    platform::ObjectRef target;
    // The scene gives the path of an object, not of a component. The reference then points to the
    // first Text on that object, and loading fails if it has none.
    platform::ComponentRef<platform::Text> caption;
    // Given by template name rather than by path, because the template lives outside the scene.
    platform::TemplateRef badge;
    std::vector<platform::ObjectRef> targets;
    Stop stop;
    std::vector<Stop> stops;

    // Shared by all tests in the process and not reset between them, so a test must compare it
    // with a value taken beforehand rather than with a fixed number.
    static inline int created = 0;

    // A new member needs a line here as well, since a key without one is refused as an unknown
    // field. The keys also form the "TestThing.count" part of the error texts below.
    static void Describe(platform::TypeBuilder<TestThing>& t) {
        t.Field("flag", &TestThing::flag)
            .Field("count", &TestThing::count)
            .Field("speed", &TestThing::speed)
            .Field("label", &TestThing::label)
            .Field("offset", &TestThing::offset)
            .Field("heading", &TestThing::heading)
            .Field("bounds", &TestThing::bounds)
            .Field("tint", &TestThing::tint)
            .Field("weights", &TestThing::weights)
            .Field("words", &TestThing::words)
            .Field("target", &TestThing::target)
            .Field("caption", &TestThing::caption)
            .Field("badge", &TestThing::badge)
            .Field("targets", &TestThing::targets)
            .Field("stop", &TestThing::stop)
            .Field("stops", &TestThing::stops);
    }

protected:
    // Counts the creation hook, which lets the broken-scene test see whether a component was
    // brought to life before the load failed.
    void OnCreated() override { ++created; }
};

// The single root is what makes this usable as a template. Tests reach the text through Child(0),
// so Label has to stay the first child.
const char* kBadge = R"({"objects": [
  {"name": "Badge", "children": [{"name": "Label", "components": [{"type": "Text", "text": "+1"}]}]}
]})";

// Well-formed JSON that is accepted when added. It is refused only when a scene refers to it,
// because a template must have exactly one root.
const char* kTwoRoots = R"({"objects": [{"name": "A"}, {"name": "B"}]})";

// The component on Root names /Root/Marker and /Other, which come later in the text, so paths
// can't be settled while reading from top to bottom. Sign has two Text components to show which
// one a component reference picks, and the second stop leaves out wait and marker to show their
// defaults.
const char* kEveryKind = R"({"objects": [
  {"name": "Root", "components": [{"type": "TestThing",
     "flag": true, "count": -7, "speed": 2.5, "label": "Stop 3",
     "offset": [1, 2], "heading": [0, 1.5, -3], "bounds": [1, 2, 3, 4], "tint": [0.1, 0.2, 0.3, 0.4],
     "weights": [0.5, 1, 2], "words": ["left", "right"],
     "target": "/Root/Marker", "caption": "/Root/Marker/Sign", "badge": "Badge",
     "targets": ["/Other", "/Root/Marker", null],
     "stop": {"name": "Market", "wait": 4, "marker": "/Other", "seats": [1, 2]},
     "stops": [{"name": "First", "marker": "/Root/Marker"}, {"name": "Second", "seats": [9]}]}],
   "children": [
     {"name": "Marker", "children": [
       {"name": "Sign", "components": [{"type": "Text", "text": "Market"}, {"type": "Text", "text": "second"}]}]}]},
  {"name": "Other"}
]})";

// Serves both fixtures, as text added in memory and as a file on disk. It is also the scene that
// must survive a failed load.
const char* kGood =
    R"({"objects": [{"name": "Good", "components": [{"type": "Text", "text": "still here"}]}]})";

// Feeds the library with JSON from memory, so these tests need no files of their own. Errors then
// begin with the bare scene name, where scenes from disk show a file name.
class SceneLoadingTest : public ::testing::Test {
protected:
    // The types are registered before any scene is loaded, because a scene finds its components by
    // type name. GoogleTest builds a new fixture for each test, so the registration is repeated
    // within one process.
    SceneLoadingTest() {
        SetUpGame();
        platform::Types().Add<TestThing>("TestThing");
        engine_ = std::make_unique<Engine>();
        // EXPECT is used because the ASSERT macros contain a return statement that a constructor
        // can't hold.
        EXPECT_TRUE(library().AddTemplate("Badge", kBadge).ok());
        EXPECT_TRUE(library().AddTemplate("TwoRoots", kTwoRoots).ok());
        EXPECT_TRUE(library().AddScene("Good", kGood).ok());
    }

    platform::SceneLibrary& library() { return engine_->library(); }

    // Adding must succeed even for a broken scene, since its faults are to be reported by
    // LoadScene. The broken-scene test adds the same name once per case, so the newer text has to
    // replace the older one.
    platform::Status Load(const std::string& name, const std::string& json) {
        EXPECT_TRUE(library().AddScene(name, json).ok());
        return engine_->LoadScene(name);
    }

    // Throws instead of returning null so that callers can bind a reference. GoogleTest turns the
    // exception into a failure of that test, with the path in the message. Use engine_->Find where
    // a missing object is an expected result.
    platform::SceneObject& Find(const std::string& path) {
        platform::SceneObject* o = engine_->Find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    // A pointer, so that the engine can be built in the constructor body after the types are
    // registered. A plain member would be built before that body runs.
    std::unique_ptr<Engine> engine_;
};

TEST_F(SceneLoadingTest, EveryFieldKindLoads) {
    ASSERT_TRUE(Load("Every", kEveryKind).ok());
    const TestThing& t = *Find("/Root").Get<TestThing>();
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.count, -7);
    EXPECT_FLOAT_EQ(t.speed, 2.5f);
    EXPECT_EQ(t.label, "Stop 3");
    EXPECT_EQ(t.offset, glm::vec2(1, 2));
    EXPECT_EQ(t.heading, glm::vec3(0, 1.5f, -3));
    EXPECT_EQ(t.bounds, glm::vec4(1, 2, 3, 4));
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // several macro arguments. The vector comparisons below need them for the same reason.
    EXPECT_EQ(t.tint, (platform::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(t.weights, (std::vector<float>{0.5f, 1, 2}));
    EXPECT_EQ(t.words, (std::vector<std::string>{"left", "right"}));

    EXPECT_EQ(t.stop.name, "Market");
    EXPECT_FLOAT_EQ(t.stop.wait, 4);
    EXPECT_EQ(t.stop.seats, (std::vector<int>{1, 2}));
    // ASSERT stops the test here on a wrong size, as the next lines index into the list.
    ASSERT_EQ(t.stops.size(), 2u);
    EXPECT_EQ(t.stops[0].name, "First");
    EXPECT_EQ(t.stops[1].name, "Second");
    EXPECT_EQ(t.stops[1].seats, std::vector<int>{9});
    EXPECT_FLOAT_EQ(t.stops[1].wait, 0) << "a record field left out keeps its default";
}

// Compares addresses, not contents, so a reference that pointed to an equal copy of an object
// would fail.
TEST_F(SceneLoadingTest, ReferencesResolveToTheNamedObjectAndComponent) {
    ASSERT_TRUE(Load("Every", kEveryKind).ok());
    const TestThing& t = *Find("/Root").Get<TestThing>();
    platform::SceneObject& marker = Find("/Root/Marker");
    platform::SceneObject& other = Find("/Other");

    EXPECT_EQ(t.target.get(), &marker);
    // The first component of the type on the named object.
    EXPECT_EQ(t.caption.get(), Find("/Root/Marker/Sign").Get<platform::Text>());
    // Sign carries "Market" and then "second", so the text confirms which of the two was taken.
    EXPECT_EQ(t.caption->text, "Market");
    ASSERT_EQ(t.targets.size(), 3u);
    EXPECT_EQ(t.targets[0].get(), &other);
    EXPECT_EQ(t.targets[1].get(), &marker);
    EXPECT_EQ(t.targets[2].get(), nullptr) << "null is a reference to nothing";
    EXPECT_EQ(t.stop.marker.get(), &other);
    EXPECT_EQ(t.stops[0].marker.get(), &marker);
    // This stop has no marker key at all, and the outcome is the same as for an explicit null.
    EXPECT_EQ(t.stops[1].marker.get(), nullptr);

    // Stops the test if the reference is empty, because the lines below follow its prototype.
    ASSERT_TRUE(t.badge);
    // This is the name the template was added under, while the next line reads the name of its
    // root object. They happen to be equal for kBadge.
    EXPECT_EQ(t.badge.name(), "Badge");
    EXPECT_EQ(t.badge.prototype()->name(), "Badge");
    EXPECT_EQ(t.badge.prototype()->Child(0).Get<platform::Text>()->text, "+1");
    EXPECT_FALSE(t.badge.prototype()->live()) << "a template is only copied, never live";
}

TEST_F(SceneLoadingTest, ObjectRecordKeysLoad) {
    ASSERT_TRUE(Load("Keys", R"({"objects": [
      {"name": "Bus", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 3, 4],
       "components": [{"type": "Text", "enabled": false}],
       "children": [{"name": "Door", "active": false}, {"name": "Wheel"}]}
    ]})")
                    .ok());
    platform::SceneObject& bus = Find("/Bus");
    EXPECT_EQ(bus.tag(), "Player");
    EXPECT_EQ(bus.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(bus.transform().localScale(), glm::vec3(2, 3, 4));
    // 90 degrees about Y turns the forward axis (+Z) to +X.
    const glm::vec3 forward = bus.transform().forward();
    // A tolerance is needed because the rotation is worked out in floating point, where the cosine
    // of 90 degrees need not come out as exactly 0.
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
    // The flag switches off the component alone. The bus stays active, as its live child Wheel
    // shows below.
    EXPECT_FALSE(bus.Get<platform::Text>()->enabled());
    ASSERT_EQ(bus.children().size(), 2u);
    EXPECT_EQ(bus.Child(0).name(), "Door");
    // An inactive object is still created and keeps its place among the children; it just isn't
    // live. Its sibling is unaffected.
    EXPECT_FALSE(bus.Child(0).live());
    EXPECT_TRUE(bus.Child(1).live());
    // Wheel has no tag key. It gets the default and does not inherit "Player" from its parent.
    EXPECT_EQ(Find("/Bus/Wheel").tag(), "Untagged");
}

// One faulty scene and the message it must give. The error is compared as a prefix, so a hint that
// follows it, such as a suggested name, does not break the case.
struct BrokenScene {
    const char* what;
    const char* objects;  // the "objects" list of the scene "Broken"
    const char* error;    // how the error goes on after "Broken: "
};

// Each message leads from the outside in: scene, object path, component and field, then the list
// index or record field. For a bad marker in the second stop that gives "/Root: TestThing.stops:
// [1]: marker:", with indexes counted from 0.
TEST_F(SceneLoadingTest, ABrokenSceneNamesFileObjectAndFieldAndDoesNotLoad) {
    const BrokenScene cases[] = {
        {"unknown component type",
         R"([{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]}])",
         R"(/Root/Kid: unknown component type "Nope")"},
        {"unknown field",
         R"([{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "TestThing", "nope": 1}]}]}])",
         "/Root/Kid: TestThing.nope: unknown field"},
        {"shape name outside the set",
         R"([{"name": "Root", "components": [{"type": "Shape", "shape": "cube"}]}])",
         R"(/Root: Shape: shape "cube" is not one of box, cylinder, sphere, capsule, plane)"},
        {"collider shape outside the set",
         R"([{"name": "Root", "components": [{"type": "Collider", "shape": "plane"}]}])",
         R"(/Root: Collider: shape "plane" is not one of box, sphere, capsule)"},
        {"text alignment outside the set",
         R"([{"name": "Root", "components": [{"type": "Text", "alignment": "middle"}]}])",
         R"(/Root: Text: alignment "middle" is not one of left, center, right)"},
        {"fill direction outside the set",
         R"([{"name": "Root", "components": [{"type": "Image", "fillDirection": "radial"}]}])",
         R"(/Root: Image: fill direction "radial" is not one of horizontal, vertical)"},
        {"wrong kind", R"([{"name": "Root", "components": [{"type": "TestThing", "count": "three"}]}])",
         "/Root: TestThing.count: expected an int, got a string"},
        {"fraction for an int", R"([{"name": "Root", "components": [{"type": "TestThing", "count": 1.5}]}])",
         "/Root: TestThing.count: expected an int, got a float"},
        {"short vector", R"([{"name": "Root", "components": [{"type": "TestThing", "heading": [1, 2]}]}])",
         "/Root: TestThing.heading: expected a list of 3 numbers"},
        {"wrong kind in a list",
         R"([{"name": "Root", "components": [{"type": "TestThing", "weights": [1, "x"]}]}])",
         "/Root: TestThing.weights: [1]: expected a number, got a string"},
        {"wrong kind in a record",
         R"([{"name": "Root", "components": [{"type": "TestThing", "stop": {"wait": true}}]}])",
         "/Root: TestThing.stop: wait: expected a number, got a bool"},
        {"unknown record field",
         R"([{"name": "Root", "components": [{"type": "TestThing", "stop": {"bench": 1}}]}])",
         R"(/Root: TestThing.stop: unknown field "bench" of Stop)"},
        {"dangling reference",
         R"([{"name": "Root", "components": [{"type": "TestThing", "target": "/Root/Missing"}]}])",
         R"(/Root: TestThing.target: no object at "/Root/Missing" in this file)"},
        {"relative path",
         R"([{"name": "Root", "children": [{"name": "Kid", "components": [{"type": "TestThing", "target": "Kid"}]}]}])",
         R"(/Root/Kid: TestThing.target: no object at "Kid" in this file)"},
        {"dangling reference in a record in a list",
         R"([{"name": "Root", "components": [{"type": "TestThing", "stops": [{}, {"marker": "/Nowhere"}]}]}])",
         R"(/Root: TestThing.stops: [1]: marker: no object at "/Nowhere" in this file)"},
        {"component reference to an object without it",
         R"([{"name": "Root", "components": [{"type": "TestThing", "caption": "/Root"}]}])",
         R"(/Root: TestThing.caption: "/Root" has no Text component)"},
        {"unknown template",
         R"([{"name": "Root", "components": [{"type": "TestThing", "badge": "NoSuchBadge"}]}])",
         R"(/Root: TestThing.badge: no template named "NoSuchBadge")"},
        {"template with two roots",
         R"([{"name": "Root", "components": [{"type": "TestThing", "badge": "TwoRoots"}]}])",
         "/Root: TestThing.badge: template \"TwoRoots\" does not load: TwoRoots: a template holds exactly "
         "one "
         "root object"},
        {"unknown object key", R"([{"name": "Root", "colour": [1, 0, 0, 1]}])",
         R"(/Root: unknown key "colour")"},
        {"wrong kind of enabled", R"([{"name": "Root", "components": [{"type": "Text", "enabled": 1}]}])",
         "/Root: Text.enabled: expected true or false"},
        {"position of two numbers", R"([{"name": "Root", "position": [1, 2]}])",
         "/Root: position: expected a list of 3 numbers"},
    };
    for (const BrokenScene& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded anew for each case, so every round starts from the same live scene whatever the
        // previous failure did.
        ASSERT_TRUE(engine_->LoadScene("Good").ok());
        const int created_before = TestThing::created;
        // Taken after Good has loaded, so only lines written by the failing load are counted.
        const std::size_t lines_before = engine_->log().Written();

        // The cases hold just the list, and this wraps it into a whole scene: {"objects": [...]}.
        platform::Status s = Load("Broken", std::string(R"({"objects": )") + c.objects + "}");

        ASSERT_FALSE(s.ok());
        // "Broken" occurs twice: first as the scene asked for, then as the source of the text. For
        // a scene on disk the second one is the file name.
        const std::string expected = std::string("Scene \"Broken\" could not be loaded: Broken: ") + c.error;
        // If the error is shorter than expected, substr returns all of it, so the comparison fails
        // without throwing. The full error is printed in either case.
        EXPECT_EQ(s.error().substr(0, expected.size()), expected) << s.error();
        // ASSERT also guards the next line, since back() on an empty list is undefined.
        ASSERT_EQ(engine_->log().Written(), lines_before + 1) << "the failure is logged once";
        EXPECT_EQ(engine_->log().Lines().back(), s.error());
        // The current scene stays in place and nothing of the broken one was created.
        EXPECT_EQ(engine_->activeSceneName(), "Good");
        ASSERT_NE(engine_->Find("/Good"), nullptr);
        EXPECT_TRUE(engine_->Find("/Good")->live());
        // Each broken scene has a root named Root, so finding it would mean that part of the scene
        // got in.
        EXPECT_EQ(engine_->Find("/Root"), nullptr);
        // In cases such as the dangling reference the component itself is valid, so this count
        // would rise if objects were created before the references are checked.
        EXPECT_EQ(TestThing::created, created_before);
    }
}

// Scenes and templates read from folders on disk, as the game reads them.
class SceneFilesTest : public ::testing::Test {
protected:
    SceneFilesTest() {
        SetUpGame();
        platform::Types().Add<TestThing>("TestThing");
        // The process id keeps test programs running at the same time out of each other's folders.
        // Tests in one process reuse the path, which the destructor empties each time.
        root_ = fs::temp_directory_path() / ("citybus_scene_files_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "assets" / "scenes");
        fs::create_directories(root_ / "assets" / "templates");
        Write("assets/scenes/Good.json", kGood);
        Write("assets/scenes/Broken.json",
              R"({"objects": [{"name": "Root", "components": [{"type": "Text", "size": 3}]}]})");
        Write("assets/templates/Badge.json", kBadge);
        // Valid scenes, but outside the scene folder.
        Write("assets/Outside.json", kGood);
        // Sits one level above the assets folder, where the name "../../Secret" would lead from
        // the scene folder.
        Write("Secret.json", kGood);
        platform::EngineSettings settings;
        settings.assets = root_ / "assets";
        engine_ = std::make_unique<Engine>(settings);
    }
    ~SceneFilesTest() override {
        // Members are destroyed only after this body has run, so the engine is ended by hand
        // before the folder it reads from is deleted.
        engine_.reset();
        fs::remove_all(root_);
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine reads it. A stream creates no folders, which is why the constructor makes them first.
    void Write(const std::string& relative, const char* text) { std::ofstream(root_ / relative) << text; }

    fs::path root_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(SceneFilesTest, SceneNameIsTheFileName) {
    // The names come without extension and in alphabetical order, although Good was written first.
    // Outside.json and the templates are not listed.
    EXPECT_EQ(engine_->library().SceneNames(), (std::vector<std::string>{"Broken", "Good"}));
    ASSERT_TRUE(engine_->LoadScene("Good").ok());
    EXPECT_EQ(engine_->activeSceneName(), "Good");
    EXPECT_NE(engine_->Find("/Good"), nullptr);
}

TEST_F(SceneFilesTest, AnErrorNamesTheSceneFile) {
    platform::Status s = engine_->LoadScene("Broken");
    ASSERT_FALSE(s.ok());
    // The whole text is compared here, not just its start, so this also checks that no suggestion
    // is added for "size".
    EXPECT_EQ(s.error(),
              "Scene \"Broken\" could not be loaded: Broken.json: /Root: Text.size: unknown field");
}

TEST_F(SceneFilesTest, AnErrorInATemplateNamesTheTemplateFile) {
    // Both files appear after the engine was built, so the library has to find them at load time
    // and can't rely on a list made at startup.
    Write("assets/templates/BadBadge.json",
          R"({"objects": [{"name": "Badge", "components": [{"type": "Txt"}]}]})");
    Write("assets/scenes/UsesBadBadge.json",
          R"({"objects": [{"name": "Root", "components": [{"type": "TestThing", "badge": "BadBadge"}]}]})");
    platform::Status s = engine_->LoadScene("UsesBadBadge");
    ASSERT_FALSE(s.ok());
    // Two searches are used because the template's own error is nested inside the scene's. They
    // leave open what stands in front of "templates/", which may depend on the temporary folder.
    EXPECT_NE(
        s.error().find("UsesBadBadge.json: /Root: TestThing.badge: template \"BadBadge\" does not load: "),
        std::string::npos)
        << s.error();
    EXPECT_NE(s.error().find("templates/BadBadge.json: /Badge: unknown component type \"Txt\""),
              std::string::npos)
        << s.error();
}

TEST_F(SceneFilesTest, ATemplateIsFoundByName) {
    Write("assets/scenes/UsesBadge.json",
          R"({"objects": [{"name": "Root", "components": [{"type": "TestThing", "badge": "Badge"}]}]})");
    ASSERT_TRUE(engine_->LoadScene("UsesBadge").ok());
    const TestThing& t = *engine_->Find("/Root")->Get<TestThing>();
    ASSERT_TRUE(t.badge);
    EXPECT_EQ(t.badge.prototype()->Child(0).name(), "Label");
}

TEST_F(SceneFilesTest, AMisspeltNameSuggestsTheNearestKnownOne) {
    const struct {
        const char* scene;
        const char* suggestion;
    } cases[] = {
        {R"({"objects": [{"name": "Root", "components": [{"type": "Txt"}]}]})", R"((did you mean "Text"?))"},
        {R"({"objects": [{"name": "Root", "components": [{"type": "Text", "fontsize": 3}]}]})",
         R"((did you mean "fontSize"?))"},
        {R"({"objects": [{"name": "Root", "childern": []}]})", R"((did you mean "children"?))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Reuses one name for all cases, each text replacing the one before.
        ASSERT_TRUE(engine_->library().AddScene("Typo", c.scene).ok());
        platform::Status s = engine_->LoadScene("Typo");
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().find(c.suggestion), std::string::npos) << s.error();
    }
    // Scene names are case-sensitive, so "good" fails, yet it is close enough to be given the
    // hint.
    EXPECT_NE(engine_->LoadScene("good").error().find(R"((did you mean "Good"?))"), std::string::npos);
    // No known scene is near this name, so the error must not guess.
    EXPECT_EQ(engine_->LoadScene("Gameplay").error().find("did you mean"), std::string::npos);
}

TEST_F(SceneFilesTest, ANameOutsideTheSceneFolderIsRefused) {
    ASSERT_TRUE(engine_->LoadScene("Good").ok());
    // "../Outside" and "../../Secret" lead to real, valid scenes, so they would load if the name
    // were simply joined to the folder. "Good.json", "scenes/Good" and "./Good" are other
    // spellings of a scene that exists, and "good" could open its file where the file system
    // ignores case.
    for (const char* name : {"../etc/passwd", "../Outside", "../../Secret", "/etc/passwd", "Good.json",
                             "scenes/Good", "./Good", "", "good"}) {
        SCOPED_TRACE(name);
        platform::Status s = engine_->LoadScene(name);
        ASSERT_FALSE(s.ok());
        // Paths get the same wording as a plain unknown name. Only the start is compared, because
        // "good" is followed by a suggestion.
        const std::string refused =
            std::string("Scene \"") + name + "\" could not be loaded: there is no scene of that name";
        EXPECT_EQ(s.error().substr(0, refused.size()), refused);
        EXPECT_EQ(engine_->activeSceneName(), "Good");
        EXPECT_NE(engine_->Find("/Good"), nullptr);
    }
}

// The example scene of docs/scene-format.md, read from the game's own assets.
TEST(ExampleScene, LoadsAndItsButtonPlaysTheHorn) {
    SetUpGame();
    Engine engine;
    // The message is evaluated only when the check fails, and a failed load has written a line to
    // the log by then.
    ASSERT_TRUE(engine.LoadScene("Example").ok()) << engine.log().Lines().back();
    engine.RunFrame();
    EXPECT_EQ(engine.Find("/Screen/Title")->Get<platform::Text>()->text, "Welcome aboard");
    // Find also reaches objects that are not live, so the hint can be looked up while hidden.
    EXPECT_FALSE(engine.Find("/Screen/Hint")->live());

    platform::SceneObject* bus = engine.Find("/Bus");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->Get<platform::Animator>()->state, "Idle");
    // No frame runs between the press and the checks below, so the sound and the change from
    // "Idle" to "Honk" must both happen within the press itself.
    EXPECT_EQ(engine.Find("/Screen/HornButton")->Get<platform::Button>()->Press(), "");
    EXPECT_EQ(bus->Get<platform::SoundSource>()->plays(), 1);
    EXPECT_EQ(bus->Get<platform::Animator>()->state, "Honk");
    EXPECT_TRUE(engine.log().Lines().empty()) << engine.log().Lines().front();

    auto badge = engine.library().Template("ExampleBadge");
    ASSERT_TRUE(badge.ok()) << badge.error();
    // The template is only the pattern; the copy is an object of its own, and its text is read
    // through the child's name.
    platform::SceneObject& copy = engine.Copy(badge.value());
    EXPECT_EQ(copy.FindChild("Amount")->Get<platform::Text>()->text, "+10");
}

}  // namespace
