/*
 * Runs the cutscene as a chain of callbacks and timed routines. OnFirstFrame calls switchCam, the
 * end of each turn calls ShotDone, and ShotDone either starts DelayInCam, which calls switchCam
 * again, or enables the ticket people's Walk components. The last walker calls WAIT, which reaches
 * HandOverToDriving after a pause, while Skip goes there directly. Walk and LevelReward find the
 * controller through the shared Instance, so it must have been created before they need it.
 */
#include "cutscenes/ScriptCutscen.h"

#include "animation/tween.h"
#include "base/error.h"
#include "base/log.h"
#include "cutscenes/Walk.h"
#include "cutscenes/typewriter.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "profile/Preferences.h"
#include "vehicle/trailing_camera.h"

std::shared_ptr<ScriptCutscen> ScriptCutscen::Instance;

namespace {

constexpr double kShotSeconds = 2;
constexpr double kHandOverSeconds = 3;
constexpr int kShots = 3;

}  // namespace

// The new-run hook drops Instance, so LevelReward cannot answer with the previous run's prices.
void ScriptCutscen::Describe(platform::TypeBuilder<ScriptCutscen>& t) {
    t.Static("Instance", &ScriptCutscen::Instance)
        .Field("DriveCamera", &ScriptCutscen::DriveCamera)
        .Field("Cam", &ScriptCutscen::Cam)
        .Field("Controls", &ScriptCutscen::Controls)
        .Field("priceText", &ScriptCutscen::priceText)
        .Field("RouteText", &ScriptCutscen::RouteText)
        .Field("CapacityText", &ScriptCutscen::CapacityText)
        .Field("DriverRatingText", &ScriptCutscen::DriverRatingText)
        .Field("price", &ScriptCutscen::price)
        .Field("Route", &ScriptCutscen::Route)
        .Field("Capacity", &ScriptCutscen::Capacity)
        .Field("DriverRating", &ScriptCutscen::DriverRating)
        .Field("Pos", &ScriptCutscen::Pos)
        .Field("rot", &ScriptCutscen::rot)
        .Field("TicketPeople", &ScriptCutscen::TicketPeople)
        .Field("message", &ScriptCutscen::message)
        .Field("letterpause", &ScriptCutscen::letterpause)
        .Field("StartButton", &ScriptCutscen::StartButton)
        .Field("bgPanel", &ScriptCutscen::bgPanel)
        .Field("particlePosition", &ScriptCutscen::particlePosition)
        .Field("particleEndPosition", &ScriptCutscen::particleEndPosition)
        .Field("CurrencyParticle", &ScriptCutscen::CurrencyParticle)
        .Field("level", &ScriptCutscen::level)
        .StaticOperation("LevelReward", &ScriptCutscen::LevelReward)
        .Operation("switchCam", &ScriptCutscen::switchCam)
        .Operation("TicketSpecs", &ScriptCutscen::TicketSpecs)
        .Operation("WAIT", &ScriptCutscen::WAIT)
        .Operation("Skip", &ScriptCutscen::Skip)
        .Operation("typeText", static_cast<void (ScriptCutscen::*)(const std::string&, std::string)>(
                                   &ScriptCutscen::typeText))
        .OnNewRun([] { Instance.reset(); });
}

int ScriptCutscen::LevelReward() {
    if (!Instance) {
        platform::CurrentLog().Write(
            "No ticket-sale cutscene was created in this run: the level's reward is 0 coins");
        return 0;
    }
    // The profile's level is the index as it stands: level 0 reads price[0]. TicketSpecs is given
    // the same level, so the panel shows the amount that is paid.
    return platform::At(Instance->price, Preferences::Instance()->Level(), "ScriptCutscen.price");
}

void ScriptCutscen::OnCreated() {
    // A controller created later replaces this one. Holding a shared pointer keeps the price table
    // readable after the hand-over has deactivated the cutscene's object.
    Instance = Self<ScriptCutscen>();
    // This sets the world position while the glides in switchCam move the local one; the two agree
    // because the camera is a root object.
    Cam->transform().SetPosition(platform::At(Pos, 0, "Pos"));
}

void ScriptCutscen::OnFirstFrame() {
    StartButton->SetActive(false);
    bgPanel->SetActive(false);
    // A level the tables do not cover leaves the panel's figures as they are; the shots still play.
    engine().Guard(this, "ticket panel", [this] { TicketSpecs(Preferences::Instance()->Level()); });
    Cam->SetActive(true);
    Controls->SetActive(false);
    // The camera already stands at Pos[0], so the first shot glides nowhere and only turns.
    switchCam(1);
}

void ScriptCutscen::TicketSpecs(int index) {
    // All four read before any is shown, so a short table leaves the panel as it was.
    const int ticket = platform::At(price, index, "price");
    const int route = platform::At(Route, index, "Route");
    const int capacity = platform::At(Capacity, index, "Capacity");
    const int rating = platform::At(DriverRating, index, "DriverRating");
    priceText->text = std::to_string(ticket);
    RouteText->text = std::to_string(route);
    CapacityText->text = std::to_string(capacity);
    DriverRatingText->text = std::to_string(rating);
}

void ScriptCutscen::switchCam(int pos) {
    // Shots count from 1 and the tables from 0: shot 2 reads Pos[1] and rot[1]. Numbers outside 1
    // to 3 are dropped here, before they can index a table.
    if (pos < 1 || pos > kShots) return;
    platform::SceneObject& cam = *Cam;
    platform::MoveLocalPosition(cam, platform::At(Pos, pos - 1, "Pos"), kShotSeconds);
    // The shot moves on when its turn is over; the turn and the glide end together.
    platform::RotateLocal(cam, platform::At(rot, pos - 1, "rot"), kShotSeconds)
        .OnComplete(*this, [this, pos] { ShotDone(pos); });
}

void ScriptCutscen::ShotDone(int pos) {
    // With turns of 2 seconds, shot 1 ends at about 2 s, shot 2 runs from 5 to 7 s and shot 3 from
    // 13 to 15 s, when the ticket people start. A new shot needs its own case here, or it would
    // release them early.
    switch (pos) {
        case 1:
            StartRoutine(DelayInCam(3, 2));
            break;
        case 2:
            StartRoutine(DelayInCam(6, 3));
            break;
        default:
            // Also after a skip: a turn under way still ends, and the people are released.
            for (platform::ObjectRef& person : TicketPeople) person->Require<Walk>().SetEnabled(true);
            break;
    }
}

// Case is the number of the shot to start once delay seconds have passed.
platform::Routine ScriptCutscen::DelayInCam(int delay, int Case) {
    co_await platform::Wait(delay);
    switchCam(Case);
}

// A plain method around the routine, so that Walk can call it and scenes can name it as an
// operation.
void ScriptCutscen::WAIT() {
    StartRoutine(wait());
}

platform::Routine ScriptCutscen::wait() {
    engine().log().Write("Working");
    co_await platform::Wait(kHandOverSeconds);
    HandOverToDriving();
}

// OnFirstFrame hid the button and the panel, and HandOverToDriving does not touch them, so they
// come back here; after a hand-over through WAIT they stay hidden.
void ScriptCutscen::Skip() {
    HandOverToDriving();
    StartButton->SetActive(true);
    bgPanel->SetActive(true);
}

void ScriptCutscen::HandOverToDriving() {
    // Whichever of the two comes first, the controller's enabled handler runs once, when both hold.
    DriveCamera->SetActive(true);
    DriveCamera->Require<platform::TrailingCamera>().SetEnabled(true);
    Controls->SetActive(true);
    Cam->SetActive(false);
    // Ends the pending waits of this cutscene: no further shot, no second hand-over.
    object().SetActive(false);
}

// Typing uses this component's message and letterpause and has no effect on the order of the
// shots.
void ScriptCutscen::typeText(platform::Text& txt, std::string messg) {
    StartTyping(*this, message, letterpause, txt, std::move(messg));
}

void ScriptCutscen::typeText(const std::string& txt, std::string messg) {
    typeText(TypewriterTarget(engine(), txt), std::move(messg));
}
