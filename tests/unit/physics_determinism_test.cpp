// The same scene and input give the same poses, bit for bit, and the same handlers told in the same
// order: boxes, balls and capsules tumbling onto a road, through a zone, past a kinematic pusher.

#include <cstring>

#include "physics_fixture.h"

namespace physicstest {
namespace {

std::string PileScene() {
    std::string objects = R"(
      {"name": "Road", "position": [0, -0.5, 0], "rotation": [3, 0, 0], "scale": [30, 1, 60],
       "components": [{"type": "Collider"}]},
      {"name": "Zone", "position": [0, 1, 6], "components": [
         {"type": "Collider", "size": [20, 2, 3], "isTrigger": true}, {"type": "ContactProbe"}]},
      {"name": "Pusher", "position": [-8, 1, 0], "components": [
         {"type": "RigidBody", "isKinematic": true}, {"type": "Collider", "size": [1, 2, 8]}]})";
    const char* shapes[] = {R"("shape": "box", "size": [1, 0.6, 1.4])", R"("shape": "sphere", "radius": 0.4)",
                            R"("shape": "capsule", "radius": 0.3, "height": 1.5)"};
    for (int i = 0; i < 24; ++i) {
        objects += R"(, {"name": "Piece)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(i % 4 - 1.5) + ", " + std::to_string(2 + i / 4) + ", " +
                   std::to_string(i % 3) + R"(], "rotation": [)" + std::to_string(i * 17) + ", " +
                   std::to_string(i * 31) + R"(, 0], "components": [{"type": "RigidBody", "mass": )" +
                   std::to_string(5 + i) + R"(}, {"type": "Collider", )" + shapes[i % 3] +
                   R"(}, {"type": "ContactProbe"}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

struct PileRun {
    std::vector<float> numbers;  // every piece's position and rotation after each second
    std::vector<std::string> told;
};

PileRun RunPile() {
    platform::Engine engine(enginetest::PrepareTypes());
    platform::Types().Add<ContactProbe>("ContactProbe");
    engine.SetFrameDuration(1.0 / 60.0);
    Contacts().clear();
    if (!engine.library().AddScene("Pile", PileScene()) || !engine.LoadScene("Pile"))
        throw std::runtime_error("the pile does not load");
    PileRun run;
    for (int second = 0; second < 4; ++second) {
        for (int frame = 0; frame < 60; ++frame) {
            engine.Find("/Pusher")->transform().Move({0.05f, 0, 0}, platform::Space::World);
            engine.RunFrame();
        }
        for (int i = 0; i < 24; ++i) {
            const platform::Transform& t = engine.Find("/Piece" + std::to_string(i))->transform();
            const glm::vec3 p = t.position();
            const glm::quat q = t.rotation();
            run.numbers.insert(run.numbers.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
    }
    run.told = std::move(Contacts());
    Contacts().clear();
    return run;
}

TEST(PhysicsDeterminismTest, TheSameSceneRunTwiceGivesTheSamePosesBitForBitAndTheSameHandlers) {
    const PileRun first = RunPile();
    const PileRun second = RunPile();
    ASSERT_EQ(first.numbers.size(), second.numbers.size());
    EXPECT_EQ(std::memcmp(first.numbers.data(), second.numbers.data(), first.numbers.size() * sizeof(float)),
              0);
    EXPECT_EQ(first.told, second.told);
    // The run is not a still life: pieces met the road, each other and the zone.
    EXPECT_THAT(first.told, ::testing::Contains(::testing::HasSubstr("Zone entry")));
    EXPECT_THAT(first.told, ::testing::Contains(::testing::HasSubstr("collision /Road")));
}

}  // namespace
}  // namespace physicstest
