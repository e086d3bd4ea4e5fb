#pragma once
// The ticket-sale cutscene that can open a level: the cutscene camera glides through three shots
// while the ticket panel shows the level's ticket data, then the ticket people walk up and pay the
// level's ticket price one after another; when the last has finished, driving takes over. The
// skip button hands over at once. Its `price` table is also the level's coin reward, read by the
// coins and the turn-indicator checks through `LevelReward()`.

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "ui/widgets.h"

class ScriptCutscen : public platform::Component {
public:
    // The cutscene controller created last in this run; none until one is created.
    static std::shared_ptr<ScriptCutscen> Instance;

    platform::ObjectRef DriveCamera;  // the driving camera; carries the camera controller
    platform::ObjectRef Cam;          // the cutscene camera, a root object
    platform::ObjectRef Controls;     // the driving controls, hidden while the cutscene plays
    platform::ComponentRef<platform::Text> priceText;  // the ticket panel's four figures
    platform::ComponentRef<platform::Text> RouteText;
    platform::ComponentRef<platform::Text> CapacityText;
    platform::ComponentRef<platform::Text> DriverRatingText;
    // Per level: the ticket data; `price` is also the coins each ticket person pays.
    std::vector<int> price;
    std::vector<int> Route;
    std::vector<int> Capacity;
    std::vector<int> DriverRating;
    std::vector<glm::vec3> Pos;                     // camera shots 1 to 3: positions (entry 0 is shot 1)
    std::vector<glm::vec3> rot;                     // ... and Euler angles in degrees
    std::vector<platform::ObjectRef> TicketPeople;  // each carries a Walk, disabled until shot 3 ends
    // The typewriter's text and its pause between letters, in seconds (typeText); the cutscene's
    // own sequence types nothing.
    std::string message;
    float letterpause = 0;
    platform::ObjectRef StartButton;          // hidden while the cutscene plays; a skip shows it
    platform::ObjectRef bgPanel;              // the same
    platform::ObjectRef particlePosition;     // set in the scene, read by no operation
    platform::ObjectRef particleEndPosition;  // set in the scene, read by no operation
    platform::ObjectRef CurrencyParticle;     // set in the scene, read by no operation

    // The coins of the level's reward: `price` at the profile's level, from the controller created
    // last. 0, with one log line, when no controller was created in this run; a level outside
    // `price` is a GameError.
    static int LevelReward();

    // Starts camera shot pos (1 to 3): a 2-second glide to its position and turn; any other value
    // does nothing.
    void switchCam(int pos);
    // Shows level index's price, route, capacity and driver rating on the ticket panel.
    void TicketSpecs(int index);
    // The last ticket person is done: driving takes over 3 seconds later.
    void WAIT();
    // The skip button: driving takes over at once, and the start button and panel come back.
    void Skip();
    // The typewriter, as AutoType has it, with this cutscene's `message` and `letterpause`.
    void typeText(platform::Text& txt, std::string messg);
    // The same into the text widget of the object at path; none there is one error line.
    void typeText(const std::string& txt, std::string messg);

    static void Describe(platform::TypeBuilder<ScriptCutscen>& t);

protected:
    // Becomes Instance and puts the camera at its first shot.
    void OnCreated() override;
    // Hides the start button, panel and controls, fills the ticket panel, and starts shot 1.
    void OnFirstFrame() override;

private:
    // The rotation of shot pos is over: the pause before the next shot, or the ticket sale.
    void ShotDone(int pos);
    // Driving camera and its controller on, controls shown, cutscene camera and cutscene off.
    void HandOverToDriving();

    platform::Routine DelayInCam(int delay, int Case);
    platform::Routine wait();

    int level = 0;  // read by no operation
};
