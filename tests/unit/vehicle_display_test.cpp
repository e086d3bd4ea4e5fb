// The driving display: the player vehicle's speed, gear and fuel shown late in each frame, and the
// listeners that run right after its refresh (where the game's fuel watch lives).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vehicle/driving_display.h"
#include "vehicle_fixture.h"

namespace vehicletest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A component that runs a test's function in its per-frame handler.
class FrameHook : public platform::Component {
public:
    std::function<void()> onFrame;
    static void Describe(platform::TypeBuilder<FrameHook>&) {}

protected:
    void OnFrame() override {
        if (onFrame) onFrame();
    }
};

class DrivingDisplayTest : public VehicleTest {
public:
    DrivingDisplayTest() { platform::Types().Add<FrameHook>("TestFrameHook"); }

    platform::DrivingDisplay& display() const { return Obj("/Display").Require<platform::DrivingDisplay>(); }
    const std::string& Shown(const std::string& path) const {
        return Obj(path).Require<platform::Text>().text;
    }
    float Gauge() const { return Obj("/Display/Fuel").Require<platform::Image>().fillAmount(); }

    // A new object whose frame hook stands for a game component listening to the display.
    FrameHook& NewOwner(const std::string& name) { return engine.CreateObject(name).Add<FrameHook>(); }
    // Listen on behalf of owner, noting "<word>" for every call.
    void Listen(platform::Component& owner, const std::string& word) {
        display().AddRefreshListener(owner, [this, word](platform::Vehicle& v) {
            calls.push_back(word);
            EXPECT_EQ(&v, &Bus());
        });
    }

    std::vector<std::string> calls;
};

TEST_F(DrivingDisplayTest, TheGaugeShowsTheTankOverItsCapacity) {
    struct Case {
        float tank, capacity, fill;
    };
    platform::Vehicle& bus = Bus();
    bus.engineRunning = false;
    for (const Case& c :
         {Case{25, 50, 0.5f}, Case{50, 50, 1}, Case{0, 50, 0}, Case{5, 50, 0.1f}, Case{3, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.tank << " of " << c.capacity);
        bus.fuelCapacity = c.capacity;
        bus.fuelTank = c.tank;
        engine.RunFrame();
        EXPECT_FLOAT_EQ(Gauge(), c.fill);
    }
}

TEST_F(DrivingDisplayTest, SpeedInWholeKilometresAnHourAndTheGear) {
    platform::Vehicle& bus = Bus();
    Settle();
    EXPECT_EQ(Shown("/Display/Speed"), "0");
    EXPECT_EQ(Shown("/Display/Gear"), "1");
    SpeedUpTo(bus, 37);
    engine.RunFrame();
    EXPECT_EQ(Shown("/Display/Speed"), std::to_string(std::lround(bus.speed())));
    EXPECT_EQ(Shown("/Display/Gear"), "3");

    bus.SetBrake(1);
    engine.RunFor(12);
    ASSERT_LT(bus.speed(), -3);
    EXPECT_EQ(Shown("/Display/Speed"), std::to_string(std::lround(-bus.speed())));
    EXPECT_EQ(Shown("/Display/Gear"), "R");

    bus.KillEngine();
    engine.RunFrame();
    EXPECT_EQ(Shown("/Display/Gear"), "N");
}

TEST_F(DrivingDisplayTest, ARefreshFollowsTheFramesOwnChangesAndListenersFollowTheRefresh) {
    platform::Vehicle& bus = Bus();
    bus.engineRunning = false;
    bus.fuelCapacity = 50;
    FrameHook& game = NewOwner("Game");
    engine.RunFrame();
    // A per-frame handler changes the tank; the same frame's refresh shows it, and the listener
    // sees the display already refreshed.
    game.onFrame = [&] { bus.fuelTank = 10; };
    float seen = -1;
    display().AddRefreshListener(game, [&](platform::Vehicle&) { seen = Gauge(); });
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Gauge(), 0.2f);
    EXPECT_FLOAT_EQ(seen, 0.2f);
}

TEST_F(DrivingDisplayTest, ListenersRunInOrderWhileTheDisplayIsUpAndAPlayerVehicleExists) {
    FrameHook& first = NewOwner("First");
    FrameHook& second = NewOwner("Second");
    Listen(first, "first");
    Listen(second, "second");
    engine.RunFrame();
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    struct Case {
        const char* what;
        std::function<void(bool)> set;  // false: take it away; true: put it back
    };
    const Case cases[] = {
        {"display disabled", [&](bool on) { display().SetEnabled(on); }},
        {"display hidden", [&](bool on) { Obj("/Display").SetActive(on); }},
        {"no player vehicle", [&](bool on) { Obj("/Bus").SetActive(on); }},
        {"bus not a player's", [&](bool on) { Bus().isPlayer = on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        c.set(false);
        engine.RunFrames(3);
        EXPECT_THAT(calls, IsEmpty());
        c.set(true);
        engine.RunFrame();
        EXPECT_THAT(calls, ElementsAre("first", "second"));
    }
}

TEST_F(DrivingDisplayTest, AListenerGoesWithItsOwner) {
    FrameHook& stays = NewOwner("Stays");
    FrameHook& sleeps = NewOwner("Sleeps");
    FrameHook& leaves = NewOwner("Leaves");
    Listen(stays, "stays");
    Listen(sleeps, "sleeps");
    Listen(leaves, "leaves");

    sleeps.SetEnabled(false);
    // Destroyed, it still hears the refresh of this frame; its object leaves at the frame's end.
    leaves.object().Destroy();
    engine.RunFrame();
    EXPECT_THAT(calls, ElementsAre("stays", "leaves"));
    calls.clear();
    engine.RunFrames(2);
    EXPECT_THAT(calls, ElementsAre("stays", "stays"));
    calls.clear();
    sleeps.SetEnabled(true);
    engine.RunFrame();
    EXPECT_THAT(calls, ElementsAre("stays", "sleeps"));

    calls.clear();
    display().RemoveRefreshListeners(stays);
    engine.RunFrame();
    EXPECT_THAT(calls, ElementsAre("sleeps"));
}

TEST_F(DrivingDisplayTest, AListenerMayChangeTheListOrFailWithoutHarmingTheOthers) {
    FrameHook& a = NewOwner("A");
    FrameHook& b = NewOwner("B");
    FrameHook& c = NewOwner("C");
    display().AddRefreshListener(a, [&](platform::Vehicle&) {
        calls.push_back("a");
        display().RemoveRefreshListeners(b);
        Listen(b, "b again");
    });
    Listen(b, "b");
    display().AddRefreshListener(c, [&](platform::Vehicle&) {
        calls.push_back("c");
        throw platform::GameError("tank sensor broken");
    });
    engine.RunFrame();
    // b was removed before its turn; its new listener waits for the next refresh.
    EXPECT_THAT(calls, ElementsAre("a", "c"));
    EXPECT_THAT(
        engine.log().Lines(),
        ::testing::Contains("error: TestFrameHook on /C, driving display listener: tank sensor broken"));
}

TEST_F(DrivingDisplayTest, ACopiedDisplayStartsWithoutListeners) {
    FrameHook& owner = NewOwner("Owner");
    Listen(owner, "original");
    platform::SceneObject& copy = engine.Copy(Obj("/Display"));
    Obj("/Display").SetActive(false);
    engine.RunFrame();
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_NE(copy.Get<platform::DrivingDisplay>(), nullptr);
}

}  // namespace
}  // namespace vehicletest
