// The ad service as a script drives and checks it: readiness, the initialisation, rewards, the
// banner views, and the counts of what was shown.

#include "engine/engine.h"
#include "scenario/command_table.h"
#include "scenario/name_hints.h"
#include "services/ad_service.h"

namespace scenario {

namespace {

platform::AdService& Ads(ScenarioRun& run) {
    return platform::AdService::Of(run.engine());
}

// Turns the optional that AdSizeNamed returns into an error line, so callers get a valid size or
// never continue.
platform::AdSize SizeNamed(const std::string& name) {
    if (auto size = platform::AdSizeNamed(name)) return *size;
    throw ScriptError("unknown banner size \"" + name + "\"" + HintFor(name, platform::AdSizeNames()));
}

// Returns a reference into the settings themselves, so assigning to the result changes what the ad
// service reads. An unknown kind throws before there is anything to assign to.
platform::AdReadiness& ReadinessNamed(platform::AdSettings& settings, const std::string& kind) {
    if (kind == "rewarded") return settings.rewarded;
    if (kind == "interstitial") return settings.interstitial;
    throw ScriptError("unknown ad kind \"" + kind + "\"" + HintFor(kind, {"rewarded", "interstitial"}));
}

// true, false, or the seconds after the start or the last show.
platform::AdReadiness ReadinessFrom(const Args& args, std::size_t i) {
    // The type of the value picks the case: true gives Always, false gives Never, and 2.5 gives
    // After(2.5). Zero is a number, so it becomes After(0) rather than Never. A negative number or
    // any other kind of value falls through to the error.
    const platform::Value v = args.ValueAt(i);
    if (v.IsBool()) return v.AsBool() ? platform::AdReadiness::Always() : platform::AdReadiness::Never();
    if (v.IsNumber() && v.AsNumber() >= 0) return platform::AdReadiness::After(v.AsNumber());
    throw ScriptError("expected true, false or seconds from 0 up, got " + v.ToText());
}

CommandTable MakeAdsCommands() {
    CommandTable ads("ads command");
    ads.Add("ready", "ads ready rewarded|interstitial true|false|SECONDS", 2, 2,
            [](ScenarioRun& run, const Args& args) {
                // The right side of an assignment is evaluated first, so a bad readiness is
                // reported before a bad kind, and either error leaves the settings as they were.
                ReadinessNamed(Ads(run).settings(), args.Text(0)) = ReadinessFrom(args, 1);
            });
    ads.Add("init-complete", "ads init-complete", 0, 0, [](ScenarioRun& run, const Args&) {
        if (!Ads(run).CompleteInitialisations()) throw ScriptError("no ad initialisation is pending");
    });
    ads.Add("reward", "ads reward", 0, 0, [](ScenarioRun& run, const Args&) {
        if (!Ads(run).EarnReward()) throw ScriptError("there is no rewarded ad object to earn a reward");
    });
    ads.Add("auto-reward", "ads auto-reward true|false", 1, 1,
            [](ScenarioRun& run, const Args& args) { Ads(run).settings().autoReward = args.Bool(0); });
    ads.Add("view-available", "ads view-available standard|rect true|false", 2, 2,
            [](ScenarioRun& run, const Args& args) {
                platform::AdSettings& settings = Ads(run).settings();
                const bool available = args.Bool(1);
                // Both words are parsed before either flag is written. Every size name other than
                // the one for Banner sets the medium rectangle's flag.
                if (SizeNamed(args.Text(0)) == platform::AdSize::Banner)
                    settings.bannerAvailable = available;
                else
                    settings.mediumRectangleAvailable = available;
            });
    return ads;
}

}  // namespace

void AddAdsCommands(CommandTable& commands, CommandTable& expectations) {
    // Only a lower bound is set here, since each subcommand in the inner table checks its own
    // count of arguments.
    commands.Add("ads", "ads ready|init-complete|reward|auto-reward|view-available ...", 1,
                 CommandTable::kAnyCount, [](ScenarioRun& run, const Args& args) {
                     // Built on the first ads line and shared by later runs. That works because
                     // the handlers capture nothing and are handed their run with each call. Each
                     // table drops the word it matched: for "ads ready rewarded 5" this one gets
                     // "ready rewarded 5", and the handler finds "rewarded" at index 0.
                     static const CommandTable ads = MakeAdsCommands();
                     ads.Run(run, args);
                 });

    expectations.Add("ads", "expect ads EVENT N", 2, 2, [](ScenarioRun& run, const Args& args) {
        const std::string& name = args.Text(0);
        const auto event = platform::AdEventNamed(name);
        if (!event)
            throw ScriptError("unknown ad event \"" + name + "\"" +
                              HintFor(name, platform::AdEventNames(), kListAll));
        const long long expected = args.Int(1);
        const int count = Ads(run).Count(*event);
        // The count must be equal, not merely reached: "expect ads EVENT 2" fails after a third
        // such event.
        run.Expect(count == expected, "ads " + name + " " + std::to_string(expected), std::to_string(count));
    });
    expectations.Add(
        "banner", "expect banner standard|rect shown|hidden", 2, 2, [](ScenarioRun& run, const Args& args) {
            const std::string& state = args.Text(1);
            if (state != "shown" && state != "hidden")
                throw ScriptError("expected shown or hidden, got " + state);
            const platform::MediationManager::AdView* view = Ads(run).ViewFor(SizeNamed(args.Text(0)));
            // A view that does not exist counts as hidden, so "hidden" also holds before a view of
            // that size is made. The null test has to come before active().
            const char* actual = view && view->active() ? "shown" : "hidden";
            run.Expect(state == actual, "banner " + args.Text(0) + " " + state,
                       view ? actual : "hidden (no view of that size)");
        });
}

}  // namespace scenario
