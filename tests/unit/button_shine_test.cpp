// The button shine: the offsets a sweep writes into its material (14 of them, the last just below
// -0.7 from single-precision steps), the rest between sweeps, and the gate of its button, sampled
// at the start of each sweep.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscenes/UIAnimation.h"
#include "engine_fixture.h"
#include "ui/widgets.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

// The shine of /Button (fields as JSON text), its image /Button/Shine (inactive until shown) and
// that image's material.
std::string ShineScene(const std::string& fields, bool interactable = true) {
    return R"({"objects": [{"name": "Button", "components": [
        {"type": "Button", "interactable": )" +
           std::string(interactable ? "true" : "false") + R"(},
        {"type": "UIAnimation", "EffectImage": "/Button/Shine", "material": "/Button/Shine")" +
           (fields.empty() ? "" : ", " + fields) + R"(}],
      "children": [{"name": "Shine", "active": false, "components": [{"type": "Material"}]}]}]})";
}

// At 0.05 s a frame, each frame of a sweep is one of its steps.
class ButtonShineTest : public enginetest::EngineTest {
public:
    ButtonShineTest() { engine.SetFrameDuration(0.05); }

    platform::Material& Material() const { return Obj("/Button/Shine").Require<platform::Material>(); }
    UIAnimation& Shine() const { return Obj("/Button").Require<UIAnimation>(); }
    float Offset() const { return Material().TextureOffset("_MainTex").x; }
    // The offset after each of the next frames, as far as it changed (a frame that wrote the same
    // value as before would not show; no sweep writes one value twice).
    std::vector<float> Writes(int frames) {
        std::vector<float> writes;
        glm::vec2 last = Material().TextureOffset("_MainTex");
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame();
            const glm::vec2 now = Material().TextureOffset("_MainTex");
            if (now != last) writes.push_back(now.x);
            EXPECT_EQ(now.y, 0) << "the vertical offset stays 0";
            last = now;
        }
        return writes;
    }
};

TEST_F(ButtonShineTest, ASweepWritesFourteenOffsetsEndingJustBelowMinusSevenTenths) {
    LoadJson(ShineScene(""));
    engine.RunFrame();  // the first frame starts the sweep
    const std::vector<float> writes = Writes(20);
    ASSERT_EQ(writes.size(), 14u);
    for (std::size_t k = 0; k < writes.size(); ++k)
        EXPECT_NEAR(writes[k], 0.6f - 0.1f * static_cast<float>(k), 1e-5f) << "write " << k;
    EXPECT_LT(writes.back(), -0.7f) << "the rounding of the steps leaves the last below the end";
    EXPECT_GT(writes.back(), -0.7f - 1e-5f);
    EXPECT_FLOAT_EQ(Shine().offsetPlus, writes.back());
}

TEST_F(ButtonShineTest, ACycleIsTheSweepThenTheRestWithTheLastOffsetKept) {
    LoadJson(ShineScene(R"("DelayTime": 1)"));
    engine.RunFrame();
    ASSERT_EQ(Writes(14).size(), 14u);
    // Resting 1 s: 20 frames without a write; then the next sweep's first offset a frame later.
    EXPECT_THAT(Writes(20), IsEmpty());
    EXPECT_FLOAT_EQ(Shine().offsetPlus, 0.7f) << "the next sweep has begun";
    EXPECT_THAT(Writes(1), ElementsAre(FloatEq(0.6f)));
}

TEST_F(ButtonShineTest, TheButtonIsSampledAtTheStartOfEachSweep) {
    LoadJson(ShineScene(R"("button": "/Button", "DelayTime": 1)", false));
    auto& button = Obj("/Button").Require<platform::Button>();
    engine.RunFrame();
    // Not taking presses: the image hidden, nothing written, the sweep's 0.7 s still taken.
    EXPECT_FALSE(Obj("/Button/Shine").activeSelf());
    EXPECT_FALSE(Shine().ButtonDisableCheck);
    engine.RunFrames(7);
    button.interactable = true;  // halfway: changes nothing until the next sweep
    EXPECT_THAT(Writes(6 + 20), IsEmpty());
    EXPECT_FALSE(Obj("/Button/Shine").activeSelf());
    // The next sweep, 0.7 + 1 s after the first, shows the shine from its start.
    engine.RunFrame();
    EXPECT_TRUE(Obj("/Button/Shine").activeSelf());
    EXPECT_TRUE(Shine().ButtonDisableCheck);
    EXPECT_EQ(Writes(14).size(), 14u);
}

TEST_F(ButtonShineTest, WithoutAButtonTheImageIsNeverSwitchedAndEverySweepWrites) {
    // The first frame sets the gate open, whatever the scene gave.
    LoadJson(ShineScene(R"("ButtonDisableCheck": false, "DelayTime": 0.5)"));
    engine.RunFrame();
    EXPECT_TRUE(Shine().ButtonDisableCheck);
    EXPECT_EQ(Writes(14 + 10 + 1 + 14).size(), 28u);
    EXPECT_FALSE(Obj("/Button/Shine").activeSelf());
}

TEST_F(ButtonShineTest, WhereTheSweepEndsDecidesItsSteps) {
    struct Case {
        float offsetMinus;
        std::vector<float> writes;  // of one sweep
    };
    const std::vector<Case> cases = {{0.7f, {0.6f}}, {0.75f, {}}, {0.45f, {0.6f, 0.5f, 0.4f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offsetMinus);
        LoadJson(ShineScene(R"("offsetMinus": )" + std::to_string(c.offsetMinus) + R"(, "DelayTime": 10)"));
        engine.RunFrame();
        const std::vector<float> writes = Writes(20);
        ASSERT_EQ(writes.size(), c.writes.size());
        for (std::size_t k = 0; k < writes.size(); ++k) EXPECT_NEAR(writes[k], c.writes[k], 1e-5f);
    }
}

TEST_F(ButtonShineTest, ARestOfZeroStillLastsAFrame) {
    // offsetMinus above 0.7: no step at all, so the component only rests, a frame at a time.
    LoadJson(ShineScene(R"("offsetMinus": 1, "DelayTime": 0)"));
    engine.RunFrames(50);
    EXPECT_THAT(Errors(), IsEmpty()) << "no routine that holds the frame";
    Shine().offsetPlus = 5;
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Shine().offsetPlus, 0.7f) << "a new sweep every frame";
}

TEST_F(ButtonShineTest, SwitchedOffItEndsForGood) {
    LoadJson(ShineScene(R"("DelayTime": 0.5)"));
    engine.RunFrames(3);
    ASSERT_THAT(Offset(), FloatEq(0.5f));
    Obj("/Button").SetActive(false);
    Obj("/Button").SetActive(true);
    EXPECT_THAT(Writes(100), IsEmpty());
}

TEST_F(ButtonShineTest, AMissingMaterialIsOneErrorLine) {
    LoadJson(R"({"objects": [{"name": "Button", "components": [{"type": "UIAnimation"}]}]})");
    engine.RunFrames(10);
    EXPECT_THAT(Errors(),
                ElementsAre(::testing::StartsWith("error: UIAnimation on /Button, timed routine: ")));
}

}  // namespace
