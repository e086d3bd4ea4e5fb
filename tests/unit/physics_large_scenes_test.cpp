// Scenes of thousands of colliders, which the physics adds in a scattered order to keep its trees
// shallow and drops as husks swept out together: every collider still takes part, entries of one
// step are still told in scene order, and a scene left and loaded again plays the same.

#include <string>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using ::testing::ElementsAreArray;

constexpr int kZones = 3000;

// A row of trigger zones 2 m apart, each telling its entries, with a long bar floating above them.
std::string ZoneRow() {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < kZones; ++i)
        text += R"({"name": "Z)" + std::to_string(i) + R"(", "position": [)" + std::to_string(2 * i) +
                R"(, 0, 0], "components": [{"type": "Collider", "size": [1, 1, 1], "isTrigger": true},)"
                R"( {"type": "ContactProbe"}]},)";
    return text + R"({"name": "Bar", "position": [0, 10, 0], "components": [
        {"type": "RigidBody", "isKinematic": true},
        {"type": "Collider", "size": [15, 1, 1]}]}]})";
}

class LargeSceneTest : public PhysicsTest {
protected:
    // Puts the bar with its left end at zone first: it covers that zone and the next seven.
    std::vector<std::string> BarOver(int first) {
        engine.Find("/Bar")->transform().SetPosition({2.0f * first + 7, 0, 0});
        Steps(1);
        return TakeContacts();
    }
    static std::vector<std::string> Entries(int first) {
        std::vector<std::string> lines;
        for (int i = first; i < first + 8; ++i) lines.push_back("Z" + std::to_string(i) + " entry /Bar");
        return lines;
    }
};

TEST_F(LargeSceneTest, EveryColliderTakesPartAndEntriesAreToldInSceneOrder) {
    LoadJson(ZoneRow());
    Steps(1);
    EXPECT_THAT(TakeContacts(), ::testing::IsEmpty());
    for (int first : {0, 1500, kZones - 8}) {
        SCOPED_TRACE(first);
        EXPECT_THAT(BarOver(first), ElementsAreArray(Entries(first)));
        engine.Find("/Bar")->transform().SetPosition({0, 10, 0});
        Steps(1);
        TakeContacts();
    }
}

TEST_F(LargeSceneTest, ASceneLeftAndLoadedAgainPlaysTheSame) {
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        LoadJson(ZoneRow());
        Steps(1);
        EXPECT_THAT(BarOver(2000), ElementsAreArray(Entries(2000)));
        LoadJson(R"({"objects": [{"name": "Empty"}]})");
        Steps(1);
        TakeContacts();
    }
}

}  // namespace
}  // namespace physicstest
