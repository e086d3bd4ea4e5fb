// Copies of templates and of scene objects: deep, with references inside the copied tree pointing
// into the copy and references outside it left alone, created like any new object, and placed
// where the template is or where asked.

#include <glm/gtc/quaternion.hpp>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Every reference kind of the probe points inside the template.
constexpr const char* kBus = R"({"objects": [
  {"name": "Bus", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [{"type": "TestProbe", "target": "/Bus/Door", "partner": "/Bus/Door",
                   "targets": ["/Bus", "/Bus/Door"], "link": {"to": "/Bus/Door"}}],
   "children": [{"name": "Door", "position": [0, 0, 1], "components": [{"type": "TestProbe", "label": "door"}]}]}]})";

void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << "rotations differ";
}

class CopiesTest : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.library().AddTemplate("Bus", kBus));
        LoadJson(R"({"objects": [
          {"name": "Spawner", "components": [{"type": "TestProbe", "spawn": "Bus"}]},
          {"name": "Outside", "position": [0, 5, 0]}]})");
        engine.RunFrame();
        Take();
    }
    const platform::TemplateRef& bus() { return ProbeAt("/Spawner").spawn; }
};

TEST_F(CopiesTest, ACopyIsDeepAndItsReferencesPointIntoIt) {
    platform::SceneObject& copy = engine.Copy(bus());
    ASSERT_EQ(copy.children().size(), 1u);
    platform::SceneObject& door = *copy.children()[0];
    const platform::SceneObject& prototype = *bus().prototype();
    Probe& p = copy.Require<Probe>();
    EXPECT_EQ(p.target.get(), &door);
    EXPECT_EQ(p.partner.get(), &door.Require<Probe>());
    ASSERT_EQ(p.targets.size(), 2u);
    EXPECT_EQ(p.targets[0].get(), &copy);
    EXPECT_EQ(p.targets[1].get(), &door);
    EXPECT_EQ(p.link.to.get(), &door);
    EXPECT_EQ(door.Require<Probe>().label, "door");
    // The template itself is untouched and still points into itself.
    EXPECT_EQ(prototype.Require<Probe>().target.get(), prototype.children()[0].get());
    EXPECT_NE(&prototype.Require<Probe>(), &p);
    // The field labels travel with the copy, so errors still name the field.
    EXPECT_STREQ(p.target.label(), "TestProbe.target");

    // Two copies are independent of each other.
    platform::SceneObject& second = engine.Copy(bus());
    second.Require<Probe>().label = "second";
    EXPECT_EQ(p.label, "");
    EXPECT_EQ(second.Require<Probe>().target.get(), second.children()[0].get());
    EXPECT_EQ(engine.Roots().size(), 4u);
}

TEST_F(CopiesTest, CopiesAreCreatedLikeNewObjectsAndBeginOnTheirFirstFrame) {
    ProbeAt("/Spawner").When(Handler::Frame, [this](Probe& p) {
        engine.Copy(p.spawn);
        p.When(Handler::Frame, nullptr);
    });
    engine.RunFrame();
    EXPECT_THAT(TakeExcept("physics"), ElementsAre("Spawner.frame", "Bus.created", "Bus.enabled",
                                                   "door.created", "door.enabled", "Spawner.late"));
    // Made during the per-frame handlers: its first frame is the next one.
    engine.RunFrame();
    EXPECT_THAT(TakeOnly("first"), ElementsAre("Bus.first", "door.first"));
}

TEST_F(CopiesTest, ACopyStandsWhereTheTemplateStands) {
    platform::SceneObject& copy = engine.Copy(bus());
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
    ExpectSameRotation(copy.transform().rotation(), platform::QuatFromEuler({0, 90, 0}));
    EXPECT_EQ(copy.transform().localScale(), glm::vec3(2));
    const glm::vec3 door = copy.children()[0]->transform().position();
    EXPECT_NEAR(door.x, 3, 1e-5);  // one unit forward, scaled by 2, facing +X
    EXPECT_NEAR(door.y, 2, 1e-5);
    EXPECT_NEAR(door.z, 3, 1e-5);
}

TEST_F(CopiesTest, ACopyPlacedElsewhereIsThereWhenItIsCreated) {
    std::vector<glm::vec3> seen;
    Probe::onEveryCreation() = [&](Probe& p) { seen.push_back(p.object().transform().position()); };
    const glm::quat turned = platform::QuatFromEuler({0, 180, 0});
    platform::SceneObject& copy = engine.Copy(bus(), glm::vec3(10, 0, -4), turned);
    EXPECT_EQ(copy.transform().position(), glm::vec3(10, 0, -4));
    ExpectSameRotation(copy.transform().rotation(), turned);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], glm::vec3(10, 0, -4));
    EXPECT_NEAR(seen[1].z, -6, 1e-5);  // the door, already behind the turned copy
}

TEST_F(CopiesTest, ReferencesOutsideTheCopiedTreeStay) {
    LoadJson(R"({"objects": [
      {"name": "Outside"},
      {"name": "Parent", "position": [0, 10, 0], "children": [
        {"name": "Item", "position": [1, 0, 0], "components": [{"type": "TestProbe", "target": "/Outside",
            "partner": "/Parent/Item/Part", "targets": ["/Outside", "/Parent/Item"]}],
         "children": [{"name": "Part", "components": [{"type": "TestProbe"}]}]}]}]})",
             "Scene");
    platform::SceneObject& item = Obj("/Parent/Item");
    platform::SceneObject& copy = engine.Copy(item);
    Probe& p = copy.Require<Probe>();
    EXPECT_EQ(p.target.get(), &Obj("/Outside"));
    EXPECT_EQ(p.partner.get(), &copy.children()[0]->Require<Probe>());
    EXPECT_EQ(p.targets[0].get(), &Obj("/Outside"));
    EXPECT_EQ(p.targets[1].get(), &copy);
    // With no parent given, the copy stands where the original stands in the world.
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 10, 0));

    // Under a parent it keeps its place relative to that parent.
    platform::SceneObject& under = engine.Copy(item, &Obj("/Outside"));
    EXPECT_EQ(under.path(), "/Outside/Item");
    EXPECT_EQ(under.transform().localPosition(), glm::vec3(1, 0, 0));
    EXPECT_TRUE(under.live());
}

TEST_F(CopiesTest, ACopyUnderAnInactiveParentIsCreatedButNotLive) {
    Obj("/Outside").SetActive(false);
    platform::SceneObject& copy = engine.Copy(Obj("/Spawner"), &Obj("/Outside"));
    EXPECT_FALSE(copy.live());
    EXPECT_THAT(Take(), ElementsAre("Spawner.created"));
}

TEST_F(CopiesTest, CopyingNoTemplateIsAGameError) {
    EXPECT_THROW(engine.Copy(platform::TemplateRef()), platform::GameError);
    EXPECT_THROW(engine.Copy(platform::TemplateRef(), glm::vec3(0), glm::quat(1, 0, 0, 0)),
                 platform::GameError);
}

TEST_F(CopiesTest, TheTemplatesOwnComponentsNeverRun) {
    LoadJson(R"({"objects": [{"name": "Spawner", "components": [{"type": "TestProbe", "spawn": "Bus"}]}]})",
             "Again");
    EXPECT_THAT(TakeOnly("created"), ElementsAre("Spawner.created"));
    engine.Copy(bus());
    engine.RunFrames(3);
    EXPECT_THAT(TakeOnly("first"), ElementsAre("Spawner.first", "Bus.first", "door.first"));
    EXPECT_FALSE(bus().prototype()->live());
}

}  // namespace
}  // namespace enginetest
