// The player's profile and the key-value store under it: writing them and checking them.

#include <limits>

#include "engine/engine.h"
#include "profile/Preferences.h"
#include "scenario/command_table.h"
#include "scenario/name_hints.h"
#include "store/store.h"

namespace scenario {

namespace {

// Looks the name up in the profile's property table and returns the entry itself, whose read or
// write member the callers apply to the Preferences instance. The known names are gathered only
// when the lookup fails, for the hint; the throw means callers need no null test.
const Preferences::Property& FindProperty(const std::string& name) {
    if (const Preferences::Property* p = Preferences::FindProperty(name)) return *p;
    std::vector<std::string> known;
    for (const Preferences::Property& p : Preferences::Properties()) known.emplace_back(p.name);
    throw ScriptError("unknown profile property \"" + name + "\"" + HintFor(name, known, kListAll));
}

// Args reads whole numbers as long long. The range is tested before the cast, so with a 32-bit int
// 2147483647 passes and 2147483648 stops the line instead of wrapping.
int IntArg(const Args& args, std::size_t i) {
    const long long v = args.Int(i);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw ScriptError("the store holds ints, " + args.Text(i) + " is too large");
    return static_cast<int>(v);
}

// What the store holds under key, as a script writes it: an int, a "string", or absent.
std::string StoredText(const platform::KeyValueStore& store, const std::string& key) {
    if (!store.HasKey(key)) return "absent";
    // An int key reads the same whatever the fallback; a string key reads as the fallback.
    const int a = store.GetInt(key, 0), b = store.GetInt(key, 1);
    // An int key holding 7 reads 7 and 7. A string key reads 0 and 1, so the two differ and the
    // text is fetched instead.
    if (a == b) return std::to_string(a);
    return platform::Value(store.GetString(key, "")).ToText();
}

void ExpectStore(ScenarioRun& run, const Args& args) {
    const std::string& key = args.Text(0);
    std::string expected;
    // A bare absent asks that there be no such key; a quoted "absent" asks for that very string.
    // Other bare words must read as an int, so 1.5 or true throws before the store is looked at.
    if (!args.Quoted(1) && args.Text(1) == "absent")
        expected = "absent";
    else if (args.Quoted(1) || args.ValueAt(1).IsInt())
        expected = args.ValueAt(1).ToText();
    else
        throw ScriptError("expected an int, a \"quoted string\" or absent, got " + args.Text(1));
    const std::string actual = StoredText(run.engine().store(), key);
    run.Expect(actual == expected, "store " + key + " " + expected, actual);
}

}  // namespace

void AddProfileCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("profile", "profile PROPERTY VALUE", 2, 2, [](ScenarioRun&, const Args& args) {
        const Preferences::Property& property = FindProperty(args.Text(0));
        const int value = IntArg(args, 1);
        (Preferences::Instance().get()->*property.write)(value);
    });
    commands.Add("store", "store KEY VALUE", 2, 2, [](ScenarioRun& run, const Args& args) {
        run.engine().store().SetInt(args.Text(0), IntArg(args, 1));
        run.engine().store().Flush();
    });
    commands.Add("store-string", "store-string KEY VALUE", 2, 2, [](ScenarioRun& run, const Args& args) {
        // The text is stored as a string whether quoted or not: after store-string k 5, expect
        // store k "5" holds and a bare 5 does not.
        run.engine().store().SetString(args.Text(0), args.Text(1));
        run.engine().store().Flush();
    });
    commands.Add("store-clear", "store-clear", 0, 0, [](ScenarioRun& run, const Args&) {
        run.engine().store().DeleteAll();
        run.engine().store().Flush();
    });

    expectations.Add(
        "profile", "expect profile PROPERTY VALUE", 2, 2, [](ScenarioRun& run, const Args& args) {
            const Preferences::Property& property = FindProperty(args.Text(0));
            // Kept as long long with no int range check: a number too large for an int is a failed
            // expectation here, not a script error.
            const long long expected = args.Int(1);
            const int actual = (Preferences::Instance().get()->*property.read)();
            run.Expect(actual == expected, "profile " + args.Text(0) + " " + std::to_string(expected),
                       std::to_string(actual));
        });
    expectations.Add("store", "expect store KEY VALUE|absent", 2, 2, ExpectStore);
}

}  // namespace scenario
