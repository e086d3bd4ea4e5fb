// Setting and checking the registered fields and statics of components.

#include "scenario/command_table.h"
#include "scenario/paths.h"

namespace scenario {

namespace {

// The slack "expect value" gives Matches when comparing; "expect between" does not use it.
constexpr double kTolerance = 0.0001;

}  // namespace

void AddFieldCommands(CommandTable& commands, CommandTable& expectations) {
    commands.Add("set", "set TARGET.FIELD VALUE", 2, CommandTable::kAnyCount,
                 [](ScenarioRun& run, const Args& args) {
                     const FieldSlot slot = ResolveField(run.engine(), args.Text(0));
                     // All the words from the second on make up a single value, which is why the
                     // command sets no upper count. A refused write comes back as a failed Status
                     // and is raised with the field's label in front.
                     const platform::Status written = slot.type->Write(slot.address, args.ValuesFrom(1));
                     if (!written) throw ScriptError(slot.label + ": " + written.error());
                 });

    expectations.Add("value", "expect value TARGET.FIELD VALUE", 2, CommandTable::kAnyCount,
                     [](ScenarioRun& run, const Args& args) {
                         const FieldSlot slot = ResolveField(run.engine(), args.Text(0));
                         const platform::Value expected = args.ValuesFrom(1);
                         // The field is read when the line runs, through the same slot that "set"
                         // writes to.
                         const platform::Value actual = slot.type->Read(slot.address);
                         run.Expect(actual.Matches(expected, kTolerance),
                                    slot.label + " " + expected.ToText(), actual.ToText());
                     });
    expectations.Add(
        "between", "expect between TARGET.FIELD MIN MAX", 3, 3, [](ScenarioRun& run, const Args& args) {
            const FieldSlot slot = ResolveField(run.engine(), args.Text(0));
            const double low = args.Number(1), high = args.Number(2);
            const platform::Value actual = slot.type->Read(slot.address);
            // IsNumber guards AsNumber, so a field that holds something else fails the expectation
            // and shows its text. Both ends count as inside: MIN 1 and MAX 2 accept exactly 1 and
            // exactly 2. With MIN above MAX no number can pass.
            const bool inside = actual.IsNumber() && actual.AsNumber() >= low && actual.AsNumber() <= high;
            run.Expect(inside, slot.label + " between " + args.Text(1) + " and " + args.Text(2),
                       actual.ToText());
        });
}

}  // namespace scenario
