// Edge cases of the engine core where game code does the unexpected: adds to a tree that is
// leaving, replaces a service, calls itself without delay.

#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <tuple>
#include <vector>

#include "engine_fixture.h"
#include "ui/widgets.h"

namespace {

using enginetest::EngineTest;
using enginetest::Handler;
using enginetest::Probe;

class EdgeCaseTest : public EngineTest {};

// What a destruction handler does to the tree that is leaving, from the child's handler.
struct LeavingCase {
    const char* name;
    // Runs in the destruction handler of /P/C; returns what it made on the leaving tree.
    std::function<std::shared_ptr<platform::Component>(platform::Engine&, platform::SceneObject& child)> act;
};

const LeavingCase kLeavingCases[] = {
    {"a component added to the object that is leaving",
     [](platform::Engine&, platform::SceneObject& child) -> std::shared_ptr<platform::Component> {
         return child.Add<platform::Text>().Self<platform::Component>();
     }},
    {"a component added to the parent, whose own destruction handlers have run",
     [](platform::Engine&, platform::SceneObject& child) -> std::shared_ptr<platform::Component> {
         return child.parent()->Add<platform::Text>().Self<platform::Component>();
     }},
    {"a new child of the parent, whose children were already listed",
     [](platform::Engine& e, platform::SceneObject& child) -> std::shared_ptr<platform::Component> {
         return e.CreateObject("Late", child.parent()).Add<platform::Text>().Self<platform::Component>();
     }},
};

// A tree that is leaving takes nothing new: what a destruction handler tries to put there is
// refused with one error line, so no component is left pointing at a freed object.
class LeavingTreeTest : public EngineTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(LeavingTreeTest, WhatDestructionHandlersTryToPutOnItIsRefused) {
    const LeavingCase& c = kLeavingCases[std::get<0>(GetParam())];
    const bool by_load = std::get<1>(GetParam());
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(by_load ? "the scene unloads" : "the parent is destroyed");
    AddScene("Other", R"({"objects": []})");
    LoadJson(R"({"objects": [{"name": "P", "children": [
        {"name": "C", "components": [{"type": "TestProbe"}]}]}]})");
    std::shared_ptr<platform::Component> made;
    ProbeAt("/P/C").When(Handler::Destroyed, [&](Probe& p) { made = c.act(engine, p.object()); });
    if (by_load) {
        ASSERT_TRUE(engine.LoadScene("Other"));  // between frames: at once
    } else {
        Obj("/P").Destroy();
        engine.RunFrame();
    }
    EXPECT_FALSE(made);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("it is leaving the scene"), std::string::npos) << Errors()[0];
    engine.RunFrame();
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingTreeTest,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kLeavingCases))),
                                            ::testing::Bool()));

// A service of the frame that counts the frames it was advanced in, by instance.
struct CountingService : platform::EngineService {
    explicit CountingService(int& advances) : advances_(advances) {}
    void Advance(double) override { ++advances_; }
    int& advances_;
};

// Adding a service of a type already added replaces it: the replaced one, freed, is never called.
TEST_F(EdgeCaseTest, ReplacingAServiceNeverCallsTheFreedOne) {
    // In a child process: the fault is a call through a freed object.
    EXPECT_EXIT(
        {
            int first = 0;
            int second = 0;
            engine.AddService(std::make_unique<CountingService>(first));
            engine.AddService(std::make_unique<CountingService>(second));
            engine.RunFrame();
            std::exit(first == 0 && second == 1 && engine.service<CountingService>() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Services are found by a number for their type, shared by every engine: a type that one engine
// has is none in another that lacks it, whether its number lies past that engine's services or
// among them.
TEST_F(EdgeCaseTest, AServiceTypeOfAnotherEngineIsNoneInOneWithoutIt) {
    struct OnlyElsewhere : platform::EngineService {};
    struct AlsoElsewhere : platform::EngineService {};
    platform::Engine other;
    other.AddService(std::make_unique<OnlyElsewhere>());
    EXPECT_EQ(engine.service<OnlyElsewhere>(), nullptr);
    int advances = 0;
    other.AddService(std::make_unique<AlsoElsewhere>());
    engine.AddService(std::make_unique<CountingService>(advances));
    EXPECT_EQ(engine.service<OnlyElsewhere>(), nullptr);
    EXPECT_EQ(engine.service<AlsoElsewhere>(), nullptr);
    EXPECT_NE(other.service<OnlyElsewhere>(), nullptr);
    EXPECT_NE(engine.service<CountingService>(), nullptr);
}

// A delayed call that asks for itself again with no delay must not hold the frame forever, as a
// routine that keeps waiting zero seconds does not.
TEST_F(EdgeCaseTest, ADelayedCallThatKeepsCallingItselfAtOnceDoesNotHoldTheFrame) {
    constexpr int kStop = 5000;  // the test's own brake; the engine must stop long before
    Probe& p = NewProbe("A");
    p.When(Handler::Ping, [](Probe& self) {
        if (self.pings < kStop) self.CallLater("Ping", 0);
    });
    p.CallLater("Ping", 0);
    engine.RunFrame();
    EXPECT_LT(p.pings, kStop);
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
