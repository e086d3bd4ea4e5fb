// The minimap: markers registered by their components, removal at once or after the delay, the
// one log line of a removal that finds no marker, no return after reactivation, and markers
// leaving with their objects.

#include "services/minimap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "unit/engine_fixture.h"

namespace {

using platform::Minimap;
using platform::MinimapMarker;

// The city holds one object for each case the tests need: a marker at the root, one on a child
// whose parent has none, one on an inactive object, and an object with no marker. Tests compare
// the drawn paths in order, so moving objects around here changes expected results.
const char* kCity = R"({"objects": [
  {"name": "Zone", "position": [10, 0, 5],
   "components": [{"type": "MinimapMarker", "icon": "stop", "color": [0, 1, 0, 1]}]},
  {"name": "Station", "children": [
     {"name": "Pump", "components": [{"type": "MinimapMarker", "icon": "fuel"}]}]},
  {"name": "Later", "active": false, "components": [{"type": "MinimapMarker", "icon": "drop"}]},
  {"name": "Plain"}
]})";

class MinimapTest : public enginetest::EngineTest {
public:
    // The city is loaded before each test body, so a test may remove markers or destroy objects
    // without affecting the next one.
    MinimapTest() { LoadJson(kCity, "City"); }

    Minimap& minimap() { return Minimap::Of(engine); }
    bool Marked(const std::string& path) { return minimap().HasMarker(Obj(path)); }
    MinimapMarker& MarkerAt(const std::string& path) { return Obj(path).Require<MinimapMarker>(); }
    // The paths of the markers drawn now, in order.
    std::vector<std::string> Drawn() {
        // Flattening the views to paths lets one comparison check both which markers are drawn and
        // their order.
        std::vector<std::string> paths;
        for (const auto& m : minimap().Markers()) paths.push_back(m.object->path());
        return paths;
    }
    // Tests compare whole log lines with this text, so it has to match the minimap's wording
    // exactly.
    std::string NoMarkerLine(const std::string& path) { return "Minimap: no marker to remove for " + path; }
};

TEST_F(MinimapTest, ObjectsWithAMarkerComponentAreOnTheMinimapAndLiveOnesAreDrawn) {
    EXPECT_TRUE(Marked("/Zone"));
    EXPECT_TRUE(Marked("/Station/Pump"));
    EXPECT_TRUE(Marked("/Later")) << "an inactive object keeps its marker for when it is live";
    EXPECT_FALSE(Marked("/Plain"));
    EXPECT_FALSE(Marked("/Station"));
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"/Zone", "/Station/Pump"}));

    // The view is copied, not bound by reference, so it stays usable even if the list it came from
    // is a temporary.
    const platform::MinimapMarkerView zone = minimap().Markers().front();
    EXPECT_EQ(zone.position, glm::vec3(10, 0, 5));
    EXPECT_EQ(zone.icon, "stop");
    EXPECT_EQ(zone.color, (platform::Color{0, 1, 0, 1}));

    Obj("/Later").SetActive(true);
    MarkerAt("/Zone").SetEnabled(false);
    // No frame runs between the two changes and this check: activating an object and disabling a
    // marker component both show in the drawn list straight away.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"/Station/Pump", "/Later"}));
}

TEST_F(MinimapTest, RemoveNowTakesTheMarkerOffAtOnce) {
    MarkerAt("/Zone").RemoveNow();
    EXPECT_FALSE(Marked("/Zone"));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"/Station/Pump"});
    EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(MinimapTest, RemoveTakesTheMarkerOffOnceTheDelayHasPassed) {
    // The delay is in seconds. With frames of 1/60 s, 29 frames come to about 0.483 s and the
    // marker is still there; the 30th reaches 0.5 s and takes it off.
    minimap().settings().removalDelay = 0.5;
    MarkerAt("/Zone").Remove();
    EXPECT_TRUE(Marked("/Zone"));
    engine.RunFrames(29);
    EXPECT_TRUE(Marked("/Zone"));
    engine.RunFrame();
    EXPECT_FALSE(Marked("/Zone"));
    EXPECT_TRUE(Marked("/Station/Pump"));
    EXPECT_TRUE(engine.log().Lines().empty());
}

// The first removal succeeds and the second finds nothing. Member pointers let one loop run the
// four pairings of immediate and delayed removal.
TEST_F(MinimapTest, ARemovalThatFindsNoMarkerWritesOneLineAndChangesNothing) {
    struct Case {
        const char* name;
        void (MinimapMarker::*first)();
        void (MinimapMarker::*second)();
    };
    const Case cases[] = {
        {"now, now", &MinimapMarker::RemoveNow, &MinimapMarker::RemoveNow},
        {"now, later", &MinimapMarker::RemoveNow, &MinimapMarker::Remove},
        {"later, now", &MinimapMarker::Remove, &MinimapMarker::RemoveNow},
        {"later, later", &MinimapMarker::Remove, &MinimapMarker::Remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the city again gives /Zone its marker back after the previous case took it, and
        // the log is cleared because whole logs are compared below.
        LoadJson(kCity, "City");
        engine.log().Clear();
        (MarkerAt("/Zone").*c.first)();
        // A second is long enough for a delayed first removal to finish under the default delay,
        // so the second call really meets a missing marker.
        engine.RunFor(1);
        EXPECT_TRUE(engine.log().Lines().empty());
        (MarkerAt("/Zone").*c.second)();
        // The line is there before another frame runs, even when the second call is the delayed
        // one: a missing marker is reported at the call, not when the delay ends.
        EXPECT_EQ(engine.log().Lines(), std::vector<std::string>{NoMarkerLine("/Zone")});
        engine.RunFor(1);
        EXPECT_EQ(engine.log().Lines().size(), 1u);
        EXPECT_TRUE(Marked("/Station/Pump"));
    }
}

TEST_F(MinimapTest, ADelayedRemovalOvertakenByRemoveNowIsSilent) {
    MarkerAt("/Zone").Remove();
    MarkerAt("/Zone").RemoveNow();
    // The delayed removal was requested while the marker still existed, so finding it gone when
    // the delay ends is no fault and writes nothing.
    engine.RunFor(1);
    EXPECT_FALSE(Marked("/Zone"));
    EXPECT_TRUE(engine.log().Lines().empty());
}

TEST_F(MinimapTest, ARemovedMarkerDoesNotComeBackWhenItsObjectIsActivatedAgain) {
    MarkerAt("/Zone").RemoveNow();
    Obj("/Zone").SetActive(false);
    // A frame runs after each switch, so the engine has processed the deactivation before the
    // object comes back.
    engine.RunFrame();
    Obj("/Zone").SetActive(true);
    engine.RunFrame();
    EXPECT_FALSE(Marked("/Zone"));
    EXPECT_EQ(Drawn(), std::vector<std::string>{"/Station/Pump"});
}

TEST_F(MinimapTest, MarkersLeaveWithTheirObjects) {
    MarkerAt("/Zone").Remove();  // pending when its object goes
    // Holding the pointer keeps the pump's object in memory after its parent is destroyed, so the
    // minimap can still be asked about it.
    const std::shared_ptr<platform::SceneObject> pump = Obj("/Station/Pump").shared_from_this();
    Obj("/Station").Destroy();
    Obj("/Zone").Destroy();
    engine.RunFrame();
    EXPECT_EQ(Drawn(), std::vector<std::string>{});
    EXPECT_FALSE(minimap().HasMarker(*pump));
    Obj("/Later").SetActive(true);
    // By now the delay of /Zone's pending removal is over; its object went first, and the removal
    // ends without a log line.
    engine.RunFor(1);
    EXPECT_EQ(Drawn(), std::vector<std::string>{"/Later"});
    EXPECT_TRUE(engine.log().Lines().empty());

    AddScene("Empty", R"({"objects": [{"name": "Nothing"}]})");
    ASSERT_TRUE(engine.LoadScene("Empty"));
    // Loading another scene takes the last marker, that of /Later, off with the city it belonged
    // to.
    EXPECT_TRUE(minimap().Markers().empty());
}

TEST_F(MinimapTest, ACopyFromATemplateHasItsOwnMarker) {
    ASSERT_TRUE(engine.library().AddTemplate(
        "Coin",
        R"({"objects": [{"name": "Coin", "components": [{"type": "MinimapMarker", "icon": "coin"}]}]})"));
    platform::SceneObject& first = engine.Copy(engine.library().Template("Coin").value());
    platform::SceneObject& second = engine.Copy(engine.library().Template("Coin").value());
    // Both copies come from one template and use the same icon, so markers have to be kept by
    // object for this removal to spare the second copy.
    first.Require<MinimapMarker>().RemoveNow();
    EXPECT_FALSE(minimap().HasMarker(first));
    EXPECT_TRUE(minimap().HasMarker(second));
}

}  // namespace
