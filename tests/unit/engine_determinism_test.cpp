// A run repeats exactly: a scene whose components draw random numbers, run routines, make delayed
// calls, switch each other off and on, and copy and destroy objects writes the same log, line for
// line, when replayed with the same seed, and a different log with another seed.

#include "engine_fixture.h"

namespace enginetest {
namespace {

// Rolls a die in a routine for as long as it is live and logs everything it does.
class Dice : public platform::Component {
public:
    int sides = 6;
    float pause = 0.05f;
    platform::ObjectRef other;    // switched off and on now and then
    platform::TemplateRef spawn;  // copied on the highest roll
    int rollsToLive = 0;          // a copy destroys itself after this many rolls

    // Logs a shout; reached by delayed calls.
    void Shout() { Say("shouts"); }

    static void Describe(platform::TypeBuilder<Dice>& t) {
        t.Field("sides", &Dice::sides)
            .Field("pause", &Dice::pause)
            .Field("other", &Dice::other)
            .Field("spawn", &Dice::spawn)
            .Field("rollsToLive", &Dice::rollsToLive)
            .Operation("Shout", &Dice::Shout);
    }

protected:
    void OnEnabled() override { StartRoutine(Roll()); }
    void OnFrame() override {
        const int r = engine().random().Range(0, 40);
        if (r == 0 && other) other->SetActive(!other->activeSelf());
        if (r == 1) CallLater("Shout", engine().random().Range(1, 5) * 0.1);
    }
    void OnDestroyed() override { Say("leaves"); }

private:
    void Say(const std::string& what) {
        engine().log().Write("frame " + std::to_string(engine().frameCount()) + ": " + object().path() + " " +
                             what);
    }
    platform::Routine Roll() {
        for (int rolls = 1;; ++rolls) {
            const int n = engine().random().Range(1, sides + 1);
            Say("rolled " + std::to_string(n));
            if (n == sides && spawn) {
                platform::SceneObject& copy =
                    engine().Copy(spawn, glm::vec3(static_cast<float>(n), 0, 0), glm::quat(1, 0, 0, 0));
                copy.SetName("Die-" + std::to_string(rolls));
            }
            if (rollsToLive > 0 && rolls >= rollsToLive) object().Destroy();
            co_await platform::Wait(n * pause);
            if (n % 2 == 0) co_await platform::NextFrame();
        }
    }
};

std::vector<std::string> Replay(unsigned long long seed) {
    platform::EngineSettings settings;
    settings.seed = seed;
    platform::Engine engine(PrepareTypes(settings));
    platform::Types().Add<Dice>("TestDice");
    EXPECT_TRUE(engine.library().AddTemplate(
        "Die",
        R"({"objects": [{"name": "Die", "components": [{"type": "TestDice", "sides": 4, "rollsToLive": 3}]}]})"));
    EXPECT_TRUE(engine.library().AddScene("Table", R"({"objects": [
      {"name": "Red", "components": [{"type": "TestDice", "other": "/Box/Blue", "spawn": "Die"}]},
      {"name": "Box", "children": [{"name": "Blue", "components": [{"type": "TestDice", "sides": 8, "other": "/Green"}]}]},
      {"name": "Green", "components": [{"type": "TestDice", "sides": 3, "pause": 0.2, "other": "/Red"}]},
      {"name": "Grey", "active": false, "components": [{"type": "TestDice", "sides": 12}]}]})"));
    EXPECT_TRUE(engine.LoadScene("Table"));
    engine.RunFrames(1200);
    return engine.log().Lines();
}

TEST(DeterminismTest, TheSameSeedReplaysTheSameRunLineForLine) {
    const std::vector<std::string> first = Replay(7);
    const std::vector<std::string> second = Replay(7);
    ASSERT_GT(first.size(), 150u);
    EXPECT_EQ(first, second);

    // The run exercised what it was built to: copies that leave, shouts from delayed calls.
    auto count = [&](const std::string& word) {
        return std::count_if(first.begin(), first.end(),
                             [&](const std::string& line) { return line.find(word) != std::string::npos; });
    };
    EXPECT_GT(count("/Die-"), 0);
    EXPECT_GT(count("leaves"), 0);
    EXPECT_GT(count("shouts"), 0);
    EXPECT_EQ(count("error"), 0);
}

TEST(DeterminismTest, AnotherSeedMakesAnotherRun) {
    EXPECT_NE(Replay(7), Replay(8));
}

}  // namespace
}  // namespace enginetest
