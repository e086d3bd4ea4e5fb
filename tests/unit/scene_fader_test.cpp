// The fading scene change where the requested scene's file is there but does not load: the engine
// refuses it only at the end of the frame that asked, so the fader learns of it a frame later.
// (The scenarios under tests/scenarios/fader_*.scenario cover the rest; they cannot add a broken
// scene of their own.)

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "menus/SimpleSceneFader.h"
#include "setup/game_setup.h"
#include "ui/widgets.h"

namespace {

class SceneFaderTest : public ::testing::Test {
protected:
    SceneFaderTest() {
        SetUpGame();
        engine_ = std::make_unique<platform::Engine>();
        engine_->SetFrameDuration(platform::Engine::kPhysicsStep);  // one physics step a frame
        EXPECT_TRUE(
            engine_->library()
                .AddScene("Broken", R"({"objects": [{"name": "A", "components": [{"type": "Nothing"}]}]})")
                .ok());
        EXPECT_TRUE(engine_->LoadScene("Scene 1").ok());
        engine_->RunFrame();
    }

    float Alpha() const { return engine_->Find("/SceneFader/Overlay")->Require<platform::Image>().color.a; }
    bool Logged(const std::string& line) const {
        const auto& lines = engine_->log().Lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::unique_ptr<platform::Engine> engine_;
};

TEST_F(SceneFaderTest, AScenesFileThatDoesNotLoadFadesBackInOverTheActiveScene) {
    SimpleSceneFader::ChangeSceneWithFade("Broken");
    engine_->RunFrames(25);  // the delayed load asks, and the end of the frame refuses
    EXPECT_EQ(engine_->activeSceneName(), "Scene 1");
    EXPECT_TRUE(std::any_of(
        engine_->log().Lines().begin(), engine_->log().Lines().end(),
        [](const std::string& l) { return l.rfind("Scene \"Broken\" could not be loaded", 0) == 0; }));
    EXPECT_TRUE(SimpleSceneFader::isSceneChanging);

    const std::string line = "The fade to \"Broken\" ended on \"Scene 1\"; fading back in there";
    EXPECT_FALSE(Logged(line));
    engine_->RunFrame();
    EXPECT_TRUE(Logged(line));
    EXPECT_EQ(engine_->store().GetString(SimpleSceneFader::kSceneKey, ""), "Scene 1");

    engine_->RunFrames(26);
    EXPECT_FALSE(SimpleSceneFader::isSceneChanging);
    EXPECT_LE(Alpha(), 0);
    EXPECT_FALSE(engine_->store().HasKey(SimpleSceneFader::kSceneKey));
    EXPECT_EQ(engine_->Find("/SceneFader")->Require<platform::Canvas>().sortOrder, -1);
    EXPECT_EQ(engine_->activeSceneName(), "Scene 1");
}

}  // namespace
