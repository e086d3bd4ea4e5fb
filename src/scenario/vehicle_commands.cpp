// Driving the player vehicle: pedals and steering for a while, the tank and the engine flag, and
// checks on a bus's speed.

#include <memory>

#include "engine/engine.h"
#include "engine/value.h"
#include "scenario/clock_limits.h"
#include "scenario/command_table.h"
#include "scenario/paths.h"
#include "vehicle/vehicle.h"

namespace scenario {

namespace {

// Looks the vehicle up afresh at each call, so a command acts on whichever player vehicle is
// active at that moment.
platform::Vehicle& RequirePlayerVehicle(ScenarioRun& run) {
    if (platform::Vehicle* v = platform::Vehicle::ActivePlayerVehicle(run.engine())) return *v;
    throw ScriptError("no player vehicle: no live, enabled Vehicle with isPlayer set");
}

// Both ends are allowed: with -1 to 1, the value 1 passes and 1.5 throws. The message quotes the
// argument as the script wrote it.
double InRange(const Args& args, std::size_t i, double low, double high) {
    const double d = args.Number(i);
    if (d < low || d > high)
        throw ScriptError("expected a number from " + platform::FormatNumber(low) + " to " +
                          platform::FormatNumber(high) + ", got " + args.Text(i));
    return d;
}

// Holds the inputs while the engine runs for the given time, then lets go. The run happens inside
// this command, so the next script line sees the game after the drive.
void Drive(ScenarioRun& run, const Args& args) {
    const float throttle = static_cast<float>(InRange(args, 0, -1, 1));
    const float steer = static_cast<float>(InRange(args, 1, -1, 1));
    const double seconds = args.Number(2);
    if (seconds < 0) throw ScriptError("expected seconds from 0 up, got " + args.Text(2));
    // The checks come before any input is set, so a refused argument leaves the bus as it was.
    CheckSecondsToRun(run.engine(), seconds, args.Text(2));
    // Held, so the inputs can be let go even if the bus has left the scene meanwhile.
    const std::shared_ptr<platform::Vehicle> bus = RequirePlayerVehicle(run).Self<platform::Vehicle>();
    // One signed number works both pedals, never together: 0.5 gives throttle 0.5 and brake 0,
    // while -0.3 gives throttle 0 and brake 0.3.
    bus->SetThrottle(throttle > 0 ? throttle : 0);
    bus->SetBrake(throttle < 0 ? -throttle : 0);
    bus->SetSteer(steer);
    run.engine().RunFor(seconds);
    bus->SetThrottle(0);
    bus->SetBrake(0);
    bus->SetSteer(0);
}

void SetVehicle(ScenarioRun& run, const Args& args) {
    const std::string& what = args.Text(0);
    if (what == "fuel") {
        const double level = args.Number(1);
        // The tank field is set directly, with the script's number narrowed to float.
        RequirePlayerVehicle(run).fuelTank = static_cast<float>(level);
    } else if (what == "engine") {
        const std::string& state = args.Text(1);
        if (state != "on" && state != "off") throw ScriptError("expected on or off, got " + state);
        RequirePlayerVehicle(run).engineRunning = state == "on";
    } else {
        throw ScriptError("expected fuel or engine after vehicle, got " + what);
    }
}

}  // namespace

void AddVehicleCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("drive", "drive THROTTLE STEER SECONDS", 3, 3, Drive);
    commands.Add("vehicle", "vehicle fuel X | vehicle engine on|off", 2, 2, SetVehicle);

    expectations.Add("speed", "expect speed PATH MIN MAX", 3, 3, [](ScenarioRun& run, const Args& args) {
        platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
        // The search goes up through the parents, so PATH may name a part of the bus. It takes any
        // Vehicle, not just the player's.
        const platform::Vehicle* bus = platform::Vehicle::FindOn(object);
        if (!bus) throw ScriptError(object.path() + " has no Vehicle, nor have its parents");
        const double low = args.Number(1), high = args.Number(2);
        const double speed = bus->speed();
        // Both bounds count as inside: `0 5` passes at exactly 0 and at exactly 5. A MIN above MAX
        // can never pass.
        run.Expect(speed >= low && speed <= high,
                   "speed of " + args.Text(0) + " from " + args.Text(1) + " to " + args.Text(2) + " km/h",
                   platform::FormatNumber(speed) + " km/h");
    });
}

}  // namespace scenario
