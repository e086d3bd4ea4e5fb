// Which way scene objects point: their world rotation, and whether they face another object.

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iomanip>
#include <sstream>

#include "engine/engine.h"
#include "engine/transform.h"
#include "engine/value.h"
#include "scenario/command_table.h"
#include "scenario/paths.h"

namespace scenario {

namespace {

// In degrees, and shared by the rotation and facing checks.
constexpr double kDegreesTolerance = 0.5;

// The dot product of two unit quaternions is the cosine of half the angle between them: for a
// quarter turn it is about 0.707, acos gives 45 degrees, and doubling gives 90. A quaternion and
// its negative are the same rotation, hence fabs. Rounding can lift the product just above 1,
// where acos gives NaN, hence min.
double DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const double d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0 * std::acos(std::min(d, 1.0)));
}

// "(0, 90, 0)", with no negative zeros.
std::string AnglesText(const glm::vec3& degrees) {
    // Adding positive zero turns -0 into 0 and leaves other numbers as they are.
    const glm::vec3 shown = degrees + glm::vec3(0.0f);
    return platform::Value(platform::Value::Numbers{shown.x, shown.y, shown.z}).ToText();
}

std::string DegreesText(double degrees) {
    std::ostringstream text;
    // Three significant digits, not decimals: 12.345 shows as 12.3.
    text << std::setprecision(3) << degrees << " degrees off";
    return text.str();
}

}  // namespace

void AddPoseCommands(CommandTable&, CommandTable& expectations) {
    expectations.Add("rotation", "expect rotation PATH X Y Z [DEGREES]", 4, 5,
                     [](ScenarioRun& run, const Args& args) {
                         const platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
                         const glm::vec3 euler(args.Number(1), args.Number(2), args.Number(3));
                         const double tolerance = args.size() == 5 ? args.Number(4) : kDegreesTolerance;
                         const glm::quat rotation = object.transform().rotation();
                         // Rotations are compared, not their angles one by one, because different
                         // angles can mean the same rotation: 0 360 0 matches an object that is
                         // not turned.
                         const double off = DegreesBetween(rotation, platform::QuatFromEuler(euler));
                         // The angles read back may differ from those in the script even for a
                         // close rotation, so the text adds how far off it is.
                         run.Expect(off <= tolerance, "rotation of " + args.Text(0) + " " + AnglesText(euler),
                                    AnglesText(platform::EulerFromQuat(rotation)) + ", " + DegreesText(off));
                     });
    expectations.Add(
        "facing", "expect facing PATH OTHERPATH [DEGREES]", 2, 3, [](ScenarioRun& run, const Args& args) {
            const platform::SceneObject& object = ResolveObject(run.engine(), args.Text(0));
            const platform::SceneObject& other = ResolveObject(run.engine(), args.Text(1));
            const double tolerance = args.size() == 3 ? args.Number(2) : kDegreesTolerance;
            const glm::vec3 way = other.transform().position() - object.transform().position();
            // Normalizing a vector of no length would give NaN, so objects in the same place are
            // refused first.
            if (glm::length(way) < 1e-6f)
                throw ScriptError(args.Text(0) + " stands on " + args.Text(1) + ": there is no way to face");
            const double cosine = glm::dot(object.transform().forward(), glm::normalize(way));
            // The clamp keeps rounding from pushing the cosine out of the range of acos. A cosine
            // of 0 gives 90 degrees off. Only the forward direction counts, so roll around it
            // makes no difference.
            const double off = glm::degrees(std::acos(std::clamp(cosine, -1.0, 1.0)));
            run.Expect(off <= tolerance, args.Text(0) + " facing " + args.Text(1), DegreesText(off));
        });
}

}  // namespace scenario
