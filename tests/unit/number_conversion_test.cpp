// The one conversion of values to numbers, and the three places that use it: scene fields (read
// from scene data or set by scripts), operation arguments, and the numbers of scenario scripts.
// Each refuses a number its target cannot hold, and scene data and scripts refuse nan and inf.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene_library.h"
#include "engine/value.h"
#include "scenario/runner.h"
#include "setup/game_setup.h"

namespace {

using platform::NonFinite;
using platform::Value;

// These are the limits as the error texts print them, floating ones with six decimals. They are
// for comparing messages, not for computing with.
constexpr const char* kIntRange = "from -2147483648 to 2147483647";
constexpr const char* kFloatRange = "from -3.402823e+38 to 3.402823e+38";
constexpr const char* kDoubleRange = "from -1.797693e+308 to 1.797693e+308";

// One row of a conversion table. When error is not empty, expected is not looked at, and such rows
// simply put 0 there.
template <typename N>
struct NumberCase {
    Value given;
    NonFinite nonFinite;
    const char* error;  // empty: converts to expected
    N expected;
};

// Runs each row through NumberAs and checks either the value or the exact error. The kind text
// becomes part of the message, as in "expected an int, got 1.5".
template <typename N>
void ExpectConversions(const std::vector<NumberCase<N>>& cases, const char* kind) {
    for (const NumberCase<N>& c : cases) {
        SCOPED_TRACE(c.given.ToText());
        const platform::Result<N> n = platform::NumberAs<N>(c.given, kind, c.nonFinite);
        // Tests the first character of the text, so an empty string selects the branch where the
        // conversion must succeed.
        if (*c.error) {
            ASSERT_FALSE(n.ok());
            EXPECT_EQ(n.error(), c.error);
        } else {
            ASSERT_TRUE(n.ok()) << n.error();
            // Nan is not equal to itself, so EXPECT_EQ would fail on a correct result. The check
            // is compiled for floating types alone, and continue skips the plain comparison.
            if constexpr (std::is_floating_point_v<N>) {
                if (std::isnan(c.expected)) {
                    EXPECT_TRUE(std::isnan(n.value()));
                    continue;
                }
            }
            EXPECT_EQ(n.value(), c.expected);
        }
    }
}

// The number is 2^32 + 1. Cut down to 32 bits it would turn into a harmless looking 1, so a
// conversion that forgot the range check would be caught by it.
const std::string kTooBigForInt = std::string("expected an int ") + kIntRange + ", got 4294967297";

TEST(NumberAs, WholeNumbersKeepToTheirTypesRange) {
    const std::string low = std::string("expected an int ") + kIntRange + ", got -2147483649";
    const std::string huge = std::string("expected an int ") + kIntRange + ", got 1e+10";
    // Whole numbers outside the range and 1e10 get a message with the range; 1.5 and even 2.0 are
    // refused for being floats, without it. Text and bools are not converted either. The lowest
    // int is written -2147483647 - 1 because 2147483648 itself does not fit an int. Keeping
    // non-finite values does not loosen the range, as the -2147483649 row shows.
    ExpectConversions<int>(
        {
            {Value(7), NonFinite::kRefused, "", 7},
            {Value(2147483647LL), NonFinite::kRefused, "", 2147483647},
            {Value(-2147483648LL), NonFinite::kRefused, "", -2147483647 - 1},
            {Value(4294967297LL), NonFinite::kRefused, kTooBigForInt.c_str(), 0},
            {Value(-2147483649LL), NonFinite::kKept, low.c_str(), 0},
            {Value(1.5), NonFinite::kRefused, "expected an int, got 1.5", 0},
            {Value(2.0), NonFinite::kRefused, "expected an int, got 2", 0},
            {Value(1e10), NonFinite::kRefused, huge.c_str(), 0},
            {Value("3"), NonFinite::kRefused, "expected an int, got \"3\"", 0},
            {Value(true), NonFinite::kRefused, "expected an int, got true", 0},
        },
        "an int");
    const std::string beyond = std::string(
        "expected a whole number from -9223372036854775808 to "
        "9223372036854775807, got 1e+20");
    // The largest long long passes unchanged, while 1e20, a float beyond the type, is refused with
    // the range in the message rather than cast.
    ExpectConversions<long long>(
        {
            {Value(9223372036854775807LL), NonFinite::kRefused, "", 9223372036854775807LL},
            {Value(1e20), NonFinite::kRefused, beyond.c_str(), 0},
        },
        "a whole number");
}

TEST(NumberAs, FloatsRefuseWhatTheyCannotHoldAndNonFiniteUnlessKept) {
    const std::string too_big = std::string("expected a number ") + kFloatRange + ", got 1e+39";
    const std::string nan_refused = std::string("expected a number ") + kFloatRange + ", got nan";
    const std::string inf_refused = std::string("expected a number ") + kFloatRange + ", got -inf";
    // A finite 1e39 exceeds what a float holds and is refused under both settings. kKept lets
    // through values that are already nan or infinite; it does not let an overflow become
    // infinity.
    ExpectConversions<float>(
        {
            {Value(2), NonFinite::kRefused, "", 2.0f},
            {Value(0.25), NonFinite::kRefused, "", 0.25f},
            {Value(-3.0e38), NonFinite::kRefused, "", -3.0e38f},
            {Value(1e39), NonFinite::kRefused, too_big.c_str(), 0},
            {Value(1e39), NonFinite::kKept, too_big.c_str(), 0},
            {Value(std::nan("")), NonFinite::kRefused, nan_refused.c_str(), 0},
            {Value(-INFINITY), NonFinite::kRefused, inf_refused.c_str(), 0},
            {Value(std::nan("")), NonFinite::kKept, "", std::nanf("")},
            {Value(INFINITY), NonFinite::kKept, "", INFINITY},
            {Value("fast"), NonFinite::kRefused, "expected a number, got \"fast\"", 0},
        },
        "a number");
    const std::string inf_double = std::string("expected a number ") + kDoubleRange + ", got inf";
    // 1e300 would overflow a float but fits a double, so the limit follows the target type.
    ExpectConversions<double>(
        {
            {Value(1e300), NonFinite::kRefused, "", 1e300},
            {Value(INFINITY), NonFinite::kRefused, inf_double.c_str(), 0},
        },
        "a number");
}

TEST(ParseValueWord, AWholeNumberBeyondALongLongReadsAsTheFloatItIs) {
    // This is the largest long long, 2^63 - 1, and it keeps all its digits. A float would have
    // rounded it and printed it with an exponent.
    EXPECT_EQ(platform::ParseValueWord("9223372036854775807", false).ToText(), "9223372036854775807");
    // Twenty nines do not fit a long long, so the word becomes the nearest double, which prints as
    // 1e+20. Range errors for such words therefore quote the rounded value.
    const Value beyond = platform::ParseValueWord("99999999999999999999", false);
    EXPECT_TRUE(beyond.IsFloat());
    EXPECT_EQ(beyond.ToText(), "1e+20");
    EXPECT_TRUE(platform::ParseValueWord("-99999999999999999999", false).IsFloat());
}

// A component with a number field of each kind and operations that take them.
class NumberProbe : public platform::Component {
public:
    int count = 0;
    float speed = 0;
    glm::vec3 heading{0};
    std::vector<float> speeds;
    std::vector<int> counts;
    // Static, so a test can see which argument an operation received without going through the
    // component. The values outlive a test and have to be reset before they are relied on.
    static inline int lastCount = 0;
    static inline float lastSpeed = 0;

    void SetCount(int n) { lastCount = n; }
    void SetSpeed(float s) { lastSpeed = s; }

    // The names registered here are the ones scene data and scripts use, and they come back in
    // errors such as "NumberProbe.count".
    static void Describe(platform::TypeBuilder<NumberProbe>& t) {
        t.Field("count", &NumberProbe::count)
            .Field("speed", &NumberProbe::speed)
            .Field("heading", &NumberProbe::heading)
            .Field("speeds", &NumberProbe::speeds)
            .Field("counts", &NumberProbe::counts)
            .Operation("SetCount", &NumberProbe::SetCount)
            .Operation("SetSpeed", &NumberProbe::SetSpeed);
    }
};

class NumberFieldsTest : public ::testing::Test {
protected:
    NumberFieldsTest() {
        SetUpGame();
        // The type has to be registered before a scene that names it is loaded. Game setup
        // registers the game's own types, not this probe.
        platform::Types().Add<NumberProbe>("NumberProbe");
    }
    // The error of a scene of one object "Root" with the given extra keys, after "Numbers: ".
    std::string LoadError(const std::string& keys) {
        const std::string text = R"({"objects": [{"name": "Root", )" + keys + "}]}";
        // Adding the scene succeeds even with a number its field cannot hold; the refusal comes
        // when the scene is loaded. Each call reuses the name, so the new text takes the place of
        // the last.
        EXPECT_TRUE(engine_.library().AddScene("Numbers", text).ok());
        const platform::Status s = engine_.LoadScene("Numbers");
        const std::string prefix = "Scene \"Numbers\" could not be loaded: Numbers: ";
        // Searching backwards from position 0 can match only at the start, which makes this a
        // "starts with" test. The returned text matches none of the expected errors, so an
        // unexpected success or another error fails the comparison and shows itself.
        if (s.ok() || s.error().rfind(prefix, 0) != 0) return "loaded, or another error: " + s.error();
        return s.error().substr(prefix.size());
    }

    platform::Engine engine_;
};

TEST_F(NumberFieldsTest, SceneDataRefusesNumbersItsFieldsCannotHold) {
    // The rows cover single numbers, lists and vectors, and the object's own position and scale.
    // Inside a list the message gives the index from 0, so the bad second entry of [1, 4294967297]
    // is [1]. 18446744073709551615 is too big for a long long, is read as a float, and is quoted
    // as 1.844674e+19.
    const struct {
        const char* keys;
        std::string error;
    } cases[] = {
        {R"("components": [{"type": "NumberProbe", "count": 4294967297}])",
         "/Root: NumberProbe.count: " + kTooBigForInt},
        {R"("components": [{"type": "NumberProbe", "count": 18446744073709551615}])",
         std::string("/Root: NumberProbe.count: expected an int ") + kIntRange + ", got 1.844674e+19"},
        {R"("components": [{"type": "NumberProbe", "counts": [1, 4294967297]}])",
         "/Root: NumberProbe.counts: [1]: " + kTooBigForInt},
        {R"("components": [{"type": "NumberProbe", "speed": 1e39}])",
         std::string("/Root: NumberProbe.speed: expected a number ") + kFloatRange + ", got 1e+39"},
        {R"("components": [{"type": "NumberProbe", "speeds": [0, -1e39]}])",
         std::string("/Root: NumberProbe.speeds: [1]: expected a number ") + kFloatRange + ", got -1e+39"},
        {R"("components": [{"type": "NumberProbe", "heading": [0, 1e39, 0]}])",
         std::string("/Root: NumberProbe.heading: [1]: expected a number ") + kFloatRange + ", got 1e+39"},
        {R"("position": [1e39, 0, 0])",
         std::string("/Root: position: [0]: expected a number ") + kFloatRange + ", got 1e+39"},
        {R"("scale": [1, 1, 3.5e38])",
         std::string("/Root: scale: [2]: expected a number ") + kFloatRange + ", got 3.5e+38"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(LoadError(c.keys), c.error);
    }
    // The largest numbers a field holds still load.
    ASSERT_TRUE(engine_.library()
                    .AddScene("Edges", R"({"objects": [{"name": "Root", "position": [3.4e38, 0, 0],
                        "components": [{"type": "NumberProbe", "count": -2147483648, "speed": -3.4e38}]}]})")
                    .ok());
    ASSERT_TRUE(engine_.LoadScene("Edges").ok());
    const NumberProbe& probe = *engine_.Find("/Root")->Get<NumberProbe>();
    EXPECT_EQ(probe.count, -2147483647 - 1);
    EXPECT_FLOAT_EQ(probe.speed, -3.4e38f);
    EXPECT_FLOAT_EQ(engine_.Find("/Root")->transform().localPosition().x, 3.4e38f);
}

TEST_F(NumberFieldsTest, WritesAndArgumentsRefuseNumbersOutOfRangeAndKeepNan) {
    platform::SceneObject& root = engine_.CreateObject("Root");
    // AddComponent gives back the base type. The cast is valid because the component was created
    // from NumberProbe's own type entry.
    auto& probe = static_cast<NumberProbe&>(engine_.AddComponent(root, platform::Types().Of<NumberProbe>()));
    const platform::ComponentType& type = probe.type();
    // Writes through the registered field, as scripts do, and returns the error text, which is
    // empty on success. The field name must exist, since the lookup result is dereferenced
    // unchecked.
    const auto write = [&](const char* field, const Value& v) {
        const platform::FieldInfo& f = *type.FindField(field);
        return f.type->Write(f.address(probe), v);
    };
    probe.count = 5;
    EXPECT_EQ(write("count", Value(4294967297LL)), kTooBigForInt);
    EXPECT_EQ(probe.count, 5) << "a refused write leaves the field as it was";
    EXPECT_EQ(write("speed", Value(1e39)), std::string("expected a number ") + kFloatRange + ", got 1e+39");
    // At this level the message has no object or field name, just the index: [2] is the z part.
    EXPECT_EQ(write("heading", Value(Value::Numbers{0, 0, -1e39})),
              std::string("[2]: expected a number ") + kFloatRange + ", got -1e+39");
    EXPECT_EQ(probe.heading, glm::vec3(0));
    // Code may hand over nan on purpose; the component decides what it means.
    EXPECT_EQ(write("speed", Value(std::nan(""))), "");
    EXPECT_TRUE(std::isnan(probe.speed));

    // A refused call may surface as a failed status or as a GameError. Both are turned into the
    // same text here, with an empty string for success.
    const auto call_error = [&](const char* operation, const Value& v) -> std::string {
        try {
            const platform::Status s = engine_.CallOperation(probe, operation, {v});
            return s.ok() ? "" : s.error();
        } catch (const platform::GameError& e) {
            return e.what();
        }
    };
    // An earlier test or call may have left a value behind, and the check after the refused call
    // needs a known one.
    NumberProbe::lastCount = 0;
    EXPECT_EQ(call_error("SetCount", Value(4294967297LL)),
              std::string("expected an int argument ") + kIntRange + ", got 4294967297");
    // The argument is checked before the operation runs, so SetCount was not entered.
    EXPECT_EQ(NumberProbe::lastCount, 0);
    EXPECT_EQ(call_error("SetSpeed", Value(-1e39)),
              std::string("expected a number argument ") + kFloatRange + ", got -1e+39");
    EXPECT_EQ(call_error("SetCount", Value(-12)), "");
    EXPECT_EQ(NumberProbe::lastCount, -12);
}

TEST(ScenarioNumbers, ScriptsRefuseNanInfinityAndNumbersOutOfRange) {
    SetUpGame();
    platform::Types().Add<NumberProbe>("NumberProbe");
    scenario::RunOptions options;
    // If the scene could not be added, the load line and those after it would fail for unrelated
    // reasons, so the run stops here instead.
    options.prepare = [](platform::Engine& engine) {
        if (!engine.library().AddScene("Numbers", R"({"objects": [{"name": "Root",
              "components": [{"type": "NumberProbe"}]}]})"))
            throw std::runtime_error("the scene does not load");
    };
    std::ostringstream out;
    const int failures = scenario::RunScenarios({{"t.scenario", R"(load Numbers
frametime nan
run nan
run inf
timescale 1e400
frames 99999999999999999999
set /Root:NumberProbe.speed nan
set /Root:NumberProbe.heading 0 nan 0
set /Root:NumberProbe.count 4294967297
set /Root:NumberProbe.speed 1e39
call /Root:NumberProbe.SetCount 4294967297
expect log "error: NumberProbe on /Root, scenario call: expected an int argument from -2147483648 to 2147483647, got 4294967297"
set /Root:NumberProbe.count -3
expect value /Root:NumberProbe.count -3
)"}},
                                                options, out);
    const std::string d = kDoubleRange;
    EXPECT_EQ(out.str(), "error: t.scenario:2: expected a number " + d + ", got nan\n" +
                             "error: t.scenario:3: expected a number " + d + ", got nan\n" +
                             "error: t.scenario:4: expected a number " + d + ", got inf\n" +
                             "error: t.scenario:5: expected a number " + d + ", got inf\n" +
                             "error: t.scenario:6: expected a whole number from -9223372036854775808 to "
                             "9223372036854775807, got 1e+20\n" +
                             "error: t.scenario:7: expected a number " + d + ", got nan\n" +
                             "error: t.scenario:8: expected a number " + d + ", got nan\n" +
                             "error: t.scenario:9: /Root:NumberProbe.count: " + kTooBigForInt + "\n" +
                             "error: t.scenario:10: /Root:NumberProbe.speed: expected a number " +
                             kFloatRange + ", got 1e+39\n" + "2 passed, 9 failed\n");
    // The return value is the number of failed lines, the same 9 that the summary prints.
    EXPECT_EQ(failures, 9);
}

}  // namespace
