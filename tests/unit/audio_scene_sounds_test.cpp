// The moments that sound, read off the engine's state: sound sources played, the coin balance
// rising, a door starting to move, the alert banner and a finish's celebration appearing; and the
// player vehicle's engine for the hum.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/scene_sounds.h"
#include "engine/scene_library.h"
#include "gameplay_fixture.h"
#include "ui/widgets.h"
#include "vehicle/vehicle.h"

namespace {

using audio::Sound;
using Sounds = std::vector<Sound>;

// Gives each test a small scene with one object for every kind of moment that sounds, plus two
// that must stay silent: a source with an unknown clip and a Particle outside Finish.
class SceneSoundsTest : public GameplayRun {
protected:
    void SetUp() override {
        NewRun();
        const std::string scene = R"({"objects": [
            {"name": "Horn", "components": [{"type": "SoundSource", "clip": "engine_start"}]},
            {"name": "Odd", "components": [{"type": "SoundSource", "clip": "kazoo"}]},
            {"name": "HUD", "children": [{"name": "AlertPanel", "active": false}]},
            {"name": "Finish", "children": [{"name": "Particle", "active": false}]},
            {"name": "Elsewhere", "children": [{"name": "Particle", "active": false}]},
            {"name": "Bus", "children": [{"name": "Door"}]}
        ]})";
        ASSERT_TRUE(engine().library().AddScene("Sounds", scene).ok());
        ASSERT_TRUE(engine().LoadScene("Sounds").ok());
        engine().RunFrame();
        // The first look at a scene only takes note of how things stand. It has to come before a
        // test changes something, or that change would be taken as the starting state and make no
        // sound.
        EXPECT_EQ(Look(), Sounds{});
    }

    // Returns only what has become due since the previous call, in a fresh list each time. Tests
    // compare the whole list, so an unexpected extra sound fails them too.
    Sounds Look() {
        Sounds due;
        sounds_.Look(engine(), due);
        return due;
    }
    platform::SceneObject& At(const char* path) {
        platform::SceneObject* object = engine().Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    // Remembers what the last look saw, so one object must serve a whole test.
    audio::SceneSounds sounds_;
};

TEST_F(SceneSoundsTest, EachPlayOfASoundSourceSoundsOnce) {
    auto& horn = At("/Horn").Require<platform::SoundSource>();
    horn.Play();
    EXPECT_EQ(Look(), Sounds{Sound::EngineStart});
    EXPECT_EQ(Look(), Sounds{});
    horn.Play();
    // Two plays between looks give two sounds: plays are counted, not merely noticed.
    horn.Play();
    EXPECT_EQ(Look(), (Sounds{Sound::EngineStart, Sound::EngineStart}));
}

TEST_F(SceneSoundsTest, AnUnknownClipIsToldOnceAndStaysSilent) {
    auto& odd = At("/Odd").Require<platform::SoundSource>();
    // Loading may already have logged something, so the test measures growth: three plays of the
    // unknown clip add one line.
    const std::size_t before = engine().log().Lines().size();
    for (int i = 0; i < 3; ++i) {
        odd.Play();
        EXPECT_EQ(Look(), Sounds{});
    }
    ASSERT_EQ(engine().log().Lines().size(), before + 1);
    EXPECT_EQ(engine().log().Lines().back(), "sound: no sound for the clip \"kazoo\"");
}

TEST_F(SceneSoundsTest, TheAlertAndAFinishsCelebrationSoundWhenTheyAppear) {
    At("/HUD/AlertPanel").SetActive(true);
    EXPECT_EQ(Look(), Sounds{Sound::Alert});
    EXPECT_EQ(Look(), Sounds{});  // still shown: no second alert
    // Hiding makes no sound, but it has to be seen by a look for the next showing to count as new.
    At("/HUD/AlertPanel").SetActive(false);
    EXPECT_EQ(Look(), Sounds{});
    At("/HUD/AlertPanel").SetActive(true);
    EXPECT_EQ(Look(), Sounds{Sound::Alert});

    // The same name under another parent stays silent, so the celebration is known by its place
    // under Finish and not by the name Particle alone.
    At("/Elsewhere/Particle").SetActive(true);
    EXPECT_EQ(Look(), Sounds{});
    At("/Finish/Particle").SetActive(true);
    EXPECT_EQ(Look(), Sounds{Sound::Confetti});
}

TEST_F(SceneSoundsTest, ADoorSoundsWhenItStartsToMove) {
    platform::Transform& door = At("/Bus/Door").transform();
    door.SetLocalPosition({0.1f, 0, 0});
    EXPECT_EQ(Look(), Sounds{Sound::Door});
    door.SetLocalPosition({0.2f, 0, 0});
    EXPECT_EQ(Look(), Sounds{});  // still moving
    // This look finds the door where the last one did, which marks it as stopped. Only then does
    // the next move count as a new start, here back from 0.2 to 0.1, so the direction does not
    // matter.
    EXPECT_EQ(Look(), Sounds{});  // stopped
    door.SetLocalPosition({0.1f, 0, 0});
    EXPECT_EQ(Look(), Sounds{Sound::Door});
}

TEST_F(SceneSoundsTest, CoinsSoundWhenTheBalanceRises) {
    engine().store().SetInt(audio::SceneSounds::kCoinKey, 50);
    EXPECT_EQ(Look(), Sounds{Sound::Coin});
    // A fall from 50 to 20 is silent; only a rise sounds.
    engine().store().SetInt(audio::SceneSounds::kCoinKey, 20);  // spent
    EXPECT_EQ(Look(), Sounds{});
    EXPECT_EQ(Look(), Sounds{});
}

TEST_F(SceneSoundsTest, WhatANewSceneStartsWithIsSilent) {
    At("/Horn").Require<platform::SoundSource>().Play();
    At("/HUD/AlertPanel").SetActive(true);
    // The reloaded scene has objects at the same paths as the old one. What was noted about the
    // old ones must not be compared with the new, or the alert and the horn below would sound.
    ASSERT_TRUE(engine().LoadScene("Sounds").ok());
    engine().RunFrame();
    engine().Find("/HUD/AlertPanel")->SetActive(true);
    engine().Find("/Horn")->Require<platform::SoundSource>().Play();
    // Seen for the first time: the alert already up and the play already counted.
    EXPECT_EQ(Look(), Sounds{});
}

class EngineToneTest : public GameplayRun {};

TEST_F(EngineToneTest, TheHumFollowsThePlayerVehiclesEngine) {
    NewRun();
    EXPECT_FALSE(audio::SceneSounds::EngineToneOf(engine()).running);  // no vehicle

    LoadGameplay(1, 0);
    engine().RunFrame();
    platform::Vehicle* bus = platform::Vehicle::ActivePlayerVehicle(engine());
    ASSERT_NE(bus, nullptr);
    bus->StartEngine();
    const audio::EngineTone idle = audio::SceneSounds::EngineToneOf(engine());
    EXPECT_TRUE(idle.running);
    // A running engine at idle has revs of 0, so revs alone cannot tell idling from stopped;
    // running has to be read for that.
    EXPECT_EQ(idle.revs, 0);
    bus->SetThrottle(1);
    // Revs build up over frames, so the throttle needs a second of play before they pass 0.2.
    engine().RunFor(1);
    const audio::EngineTone pulling = audio::SceneSounds::EngineToneOf(engine());
    EXPECT_GT(pulling.revs, 0.2f);
    EXPECT_GT(pulling.load, 0);
    bus->KillEngine();
    EXPECT_FALSE(audio::SceneSounds::EngineToneOf(engine()).running);
}

}  // namespace
