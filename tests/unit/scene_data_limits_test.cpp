// Scene data that no loader should trust: objects nested far too deep, lists within lists, numbers
// too large to read, and component code that throws while the scene is read. Each is refused with
// one clear error that names the file and the place; nothing crashes, and the engine loads on.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene_text.h"
#include "scene_files_fixture.h"

namespace scenefiles {
namespace {

// Objects named "A", each the only child of the one before, depth of them in all.
std::string NestedObjects(std::size_t depth) {
    std::string text = R"({"objects": [)";
    for (std::size_t i = 0; i < depth; ++i) text += R"({"name": "A", "children": [)";
    for (std::size_t i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

std::string PathOfDepth(std::size_t depth) {
    std::string path;
    for (std::size_t i = 0; i < depth; ++i) path += "/A";
    return path;
}

// Loads the scene, when game code asks for it, at the end of the frame.
class SceneSwitcher : public platform::Component {
public:
    std::string next;
    static void Describe(platform::TypeBuilder<SceneSwitcher>& t) { t.Field("next", &SceneSwitcher::next); }

protected:
    void OnFrame() override {
        if (next.empty()) return;
        engine().LoadScene(next);
        next.clear();
    }
};

// Its check is game code that throws: a game error, or something that is no exception at all.
class ThrowingCheck : public platform::Component {
public:
    bool oddly = false;
    static void Describe(platform::TypeBuilder<ThrowingCheck>& t) {
        t.Field("oddly", &ThrowingCheck::oddly).Check([](const ThrowingCheck& c) -> platform::Status {
            if (c.oddly) throw 42;
            throw platform::GameError("the check broke");
        });
    }
};

class SceneDataLimitsTest : public SceneFilesFixture {
protected:
    SceneDataLimitsTest() {
        platform::Types().Add<SceneSwitcher>("SceneSwitcher");
        platform::Types().Add<ThrowingCheck>("ThrowingCheck");
        Write("scenes/Good.json", R"({"objects": [{"name": "Good"}]})");
        Write("scenes/Switch.json",
              R"({"objects": [{"name": "Switch", "components": [{"type": "SceneSwitcher"}]}]})");
    }

    // The error of loading scene, after "Scene "NAME" could not be loaded: ".
    std::string LoadError(const std::string& scene) {
        const platform::Status s = engine().LoadScene(scene);
        const std::string prefix = "Scene \"" + scene + "\" could not be loaded: ";
        if (s.ok()) return "it loaded";
        return s.error().rfind(prefix, 0) == 0 ? s.error().substr(prefix.size()) : s.error();
    }

    // Game code asks for scene from a per-frame handler; the load happens at the end of that frame.
    void LoadFromGameCode(const std::string& scene) {
        ASSERT_TRUE(engine().LoadScene("Switch").ok());
        engine().Find("/Switch")->Get<SceneSwitcher>()->next = scene;
        engine().RunFrame();
    }

    // The engine is out of its frame and still loads a scene at once.
    void ExpectTheEngineLoadsOn() {
        EXPECT_FALSE(engine().inFrame());
        ASSERT_TRUE(engine().LoadScene("Good").ok());
        EXPECT_EQ(engine().activeSceneName(), "Good") << "the load happened at once, not put off";
        EXPECT_NE(engine().Find("/Good"), nullptr);
    }
};

TEST_F(SceneDataLimitsTest, ObjectsNestAtMostTheStatedDepth) {
    const std::size_t limit = platform::kMaxObjectDepth;
    Write("scenes/Deepest.json", NestedObjects(limit));
    ASSERT_TRUE(engine().LoadScene("Deepest").ok());
    EXPECT_NE(engine().Find(PathOfDepth(limit)), nullptr);

    for (std::size_t depth : {limit + 1, std::size_t{2000}, std::size_t{12000}, std::size_t{200000}}) {
        SCOPED_TRACE(depth);
        Write("scenes/TooDeep.json", NestedObjects(depth));
        EXPECT_EQ(LoadError("TooDeep"), "TooDeep.json: " + PathOfDepth(limit) +
                                            ": children: [0]: objects nest at most " + std::to_string(limit) +
                                            " deep");
        EXPECT_EQ(engine().activeSceneName(), "Deepest") << "the scene shown before stays";
    }
}

TEST_F(SceneDataLimitsTest, ListsAndRecordsNestAtMostTheStatedDepth) {
    const std::size_t limit = platform::kMaxNesting;
    // The top record and "about" take two levels; lists within lists fill the rest.
    const auto nested_lists = [](std::size_t lists) {
        return R"({"about": )" + std::string(lists, '[') + std::string(lists, ']') + R"(, "objects": []})";
    };
    Write("scenes/Deepest.json", nested_lists(limit - 1));
    EXPECT_TRUE(engine().LoadScene("Deepest").ok());
    for (std::size_t lists : {limit, std::size_t{100000}}) {
        SCOPED_TRACE(lists);
        Write("scenes/TooDeep.json", nested_lists(lists));
        std::string place = "about";
        for (std::size_t i = 0; i + 1 < limit; ++i) place += ": [0]";
        EXPECT_EQ(LoadError("TooDeep"), "TooDeep.json: " + place + ": lists and records nest at most " +
                                            std::to_string(limit) + " deep");
    }
    // Deep records inside a component's field are refused the same way, before any field reads them.
    std::string deep_record;
    for (std::size_t i = 0; i < 100000; ++i) deep_record += R"({"x": )";
    deep_record += "1" + std::string(100000, '}');
    Write("scenes/DeepField.json",
          R"({"objects": [{"name": "Root", "components": [{"type": "SceneSwitcher", "next": )" + deep_record +
              "}]}]}");
    const std::string error = LoadError("DeepField");
    EXPECT_EQ(error.rfind("DeepField.json: /Root: SceneSwitcher.next: x: x: ", 0), 0u) << error;
    EXPECT_NE(error.find(": lists and records nest at most 256 deep"), std::string::npos) << error;
}

TEST_F(SceneDataLimitsTest, AFileHoldsAtMostTheStatedObjects) {
    const std::size_t limit = platform::kMaxSceneObjects;
    const auto roots = [](std::size_t count) {
        std::string text = R"({"objects": [)";
        for (std::size_t i = 0; i < count; ++i) text += i ? R"(,{"name": "A"})" : R"({"name": "A"})";
        return text + "]}";
    };
    EXPECT_TRUE(platform::ReadSceneText(roots(limit), "Full.json").ok());
    const auto over = platform::ReadSceneText(roots(limit + 1), "Over.json");
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error(), "Over.json: objects: [" + std::to_string(limit) + "]: a file holds at most " +
                                std::to_string(limit) + " objects");
    // Children count as well as roots.
    Write("scenes/Crowded.json",
          R"({"objects": [{"name": "R", "children": [)" + roots(limit).substr(13) + "]}");
    const std::string error = LoadError("Crowded");
    EXPECT_NE(error.find("a file holds at most " + std::to_string(limit) + " objects"), std::string::npos)
        << error;
    ExpectTheEngineLoadsOn();
}

TEST_F(SceneDataLimitsTest, AFilePastTheSizeLimitIsRefusedBeforeItIsRead) {
    const std::uintmax_t limit = platform::kMaxSceneBytes;
    const std::string refusal = "the file holds " + std::to_string(limit + 1) + " bytes, more than the " +
                                std::to_string(limit) + " a scene or template may hold";
    // Valid scene text padded with spaces, from a test's text and from a file; the file is sparse,
    // so only its size says what it holds.
    std::string text = R"({"objects": []})";
    text.resize(static_cast<std::size_t>(limit + 1), ' ');
    const platform::Status added = engine().library().AddScene("Big", text);
    EXPECT_EQ(added.error(), "Big: " + refusal);
    text.resize(static_cast<std::size_t>(limit));
    EXPECT_TRUE(engine().library().AddScene("Big", text).ok());

    Write("scenes/Huge.json", "");
    std::filesystem::resize_file(PathOf("scenes/Huge.json"), limit + 1);
    EXPECT_EQ(LoadError("Huge"), "Huge.json: " + refusal);
    ExpectTheEngineLoadsOn();
}

TEST_F(SceneDataLimitsTest, ANumberTooLargeToReadIsTheLoadersOwnErrorWithItsPlace) {
    const struct {
        const char* text;
        const char* number;
        const char* place;  // the error after "Huge.json: ", up to the number
    } cases[] = {
        {R"({"objects": [{"name": "Root", "components": [{"type": "SceneSwitcher", "next": 1e400}]}]})",
         "1e400", "/Root: SceneSwitcher.next: "},
        {R"({"objects": [{"name": "Root", "children": [{"name": "Kid", "position": [0, -1e400, 0]}]}]})",
         "-1e400", "/Root/Kid: position: [1]: "},
        {R"({"objects": [{"name": "Root", "components": [{"type": "Button", "onClick": [{"args": [1, 1e400]}]}]}]})",
         "1e400", "/Root: Button.onClick: [0]: args: [1]: "},
        // Before its name is read, an object is named by its place in its list, a component likewise.
        {R"({"objects": [{"name": "Root"}, {"scale": [1e400, 1, 1], "name": "Late"}]})", "1e400",
         "/[1]: scale: [0]: "},
        {R"({"objects": [{"name": "Root", "components": [{"next": 1e400, "type": "SceneSwitcher"}]}]})",
         "1e400", "/Root: [0].next: "},
        {R"({"about": 1e400, "objects": []})", "1e400", "about: "},
        {R"({"objects": [1e400]})", "1e400", "objects: [0]: "},
        {R"({"objects": 2e308})", "2e308", "objects: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("scenes/Huge.json", c.text);
        const std::size_t column = std::string(c.text).find(c.number) + 1;
        EXPECT_EQ(LoadError("Huge"), "Huge.json: " + std::string(c.place) + "the number " + c.number +
                                         " is out of range (line 1, column " + std::to_string(column) + ")");
    }
    // Lines count from 1, columns from the start of the line.
    Write("scenes/Huge.json", "{\"objects\": [\n  {\"name\": \"Root\",\n   \"position\": [1e999, 0, 0]}\n]}");
    EXPECT_EQ(LoadError("Huge"),
              "Huge.json: /Root: position: [0]: the number 1e999 is out of range (line 3, column 17)");
}

TEST_F(SceneDataLimitsTest, TextThatIsNotJsonNamesWhereTheReaderStopped) {
    const struct {
        const char* text;
        const char* error;  // how the error starts, after "Bad.json: "
    } cases[] = {
        {R"({"objects": [{"name": "Root", "tag": tru}]})",
         "/Root: tag: not valid JSON: parse error at line 1, column "},
        {R"({"objects": [{"name": "Root", "components": [{"type": "Text", "text": "a" "b"}]}]})",
         "/Root: Text.text: not valid JSON: parse error at line 1, column "},
        {R"({"objects": [)", "objects: [0]: not valid JSON: parse error at line 1, column "},
        {"", "not valid JSON: parse error at line 1, column 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Write("scenes/Bad.json", c.text);
        const std::string error = LoadError("Bad");
        EXPECT_EQ(error.substr(0, 10 + std::string(c.error).size()), "Bad.json: " + std::string(c.error));
    }
}

TEST_F(SceneDataLimitsTest, ALoadGameCodeAskedForThatFailsLeavesNoFrameRaised) {
    const struct {
        const char* what;
        const char* text;
        const char* error;
    } cases[] = {
        {"a number too large to read", R"({"objects": [{"name": "Root", "position": [1e400, 0, 0]}]})",
         "Broken.json: /Root: position: [0]: the number 1e400 is out of range (line 1, column 44)"},
        {"objects nested too deep", nullptr, "Broken.json: "},
        {"a check that throws",
         R"({"objects": [{"name": "Root", "components": [{"type": "ThrowingCheck"}]}]})",
         "Broken.json: the check broke"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("scenes/Broken.json", c.text ? c.text : NestedObjects(5000));
        LoadFromGameCode("Broken");
        const std::string& logged = engine().log().Lines().back();
        const std::string expected = std::string("Scene \"Broken\" could not be loaded: ") + c.error;
        EXPECT_EQ(logged.substr(0, expected.size()), expected);
        EXPECT_EQ(engine().activeSceneName(), "Switch");
        ExpectTheEngineLoadsOn();
    }
}

TEST_F(SceneDataLimitsTest, GameCodeThatThrowsWhileTheSceneIsReadFailsTheLoad) {
    ASSERT_TRUE(engine().LoadScene("Good").ok());
    for (const auto& [oddly, error] : {std::pair{false, "Throws.json: the check broke"},
                                       std::pair{true, "Throws.json: game code failed while it was read"}}) {
        SCOPED_TRACE(error);
        Write("scenes/Throws.json", std::string(R"({"objects": [{"name": "Root", "components": [
                {"type": "ThrowingCheck", "oddly": )") +
                                        (oddly ? "true" : "false") + "}]}]}");
        EXPECT_EQ(LoadError("Throws"), error);
        EXPECT_EQ(engine().activeSceneName(), "Good");
        ExpectTheEngineLoadsOn();
    }
}

}  // namespace
}  // namespace scenefiles
