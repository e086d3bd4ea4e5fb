/*
 * Turns the text of a script argument into an engine object, a component or the address of a
 * field. ResolveObject picks a lookup by the first character, ResolveTarget adds the component
 * type after the last colon, and ResolveField resolves the target and then moves a FieldSlot one
 * name or index at a time down to the value. A path with @ goes back through ResolveField, one
 * level deep at most. Nothing is remembered between calls: results point straight into engine
 * data, so they should be used before the scene changes.
 */
#include "scenario/paths.h"

#include <vector>

#include "scenario/name_hints.h"
#include "scenario/scenario_run.h"
#include "ui/widgets.h"

namespace scenario {

namespace {

std::string Quote(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// One step of a field path: a name and the list indexes after it, "DropDelay[0]".
struct Segment {
    std::string name;
    // Outermost index first, and empty when the name stands alone: "grid[2][0]" holds 2, then 0.
    std::vector<std::size_t> indexes;
};

// Reads "name[1][2]" from text; whole is the full path, for the error line.
Segment ReadSegment(std::string_view text, std::string_view whole) {
    // Builds the error without throwing it, so that each place that gives up shows its own throw.
    const auto bad = [&](const std::string& why) {
        return ScriptError("bad path " + Quote(whole) + ": " + why);
    };
    Segment s;
    // Without a bracket pos is npos; substr then takes the whole text as the name and the loop
    // below is skipped.
    std::size_t pos = text.find('[');
    s.name = std::string(text.substr(0, pos));
    if (s.name.empty()) throw bad("a name is missing");
    // On each round pos must stand on an opening bracket. For "a[1][2]" it is 1, then 4, then 7,
    // the end. In "a[1]b" it lands on b, which is refused.
    while (pos != std::string_view::npos && pos < text.size()) {
        const std::size_t close = text.find(']', pos);
        if (text[pos] != '[' || close == std::string_view::npos) throw bad("an index is written [N]");
        const std::string_view digits = text.substr(pos + 1, close - pos - 1);
        // Nine digits at most keep the number below 1000000000, which fits even a 32-bit unsigned
        // long, so stoul cannot overflow. The digit test also refuses the signs and leading spaces
        // that stoul would accept.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            throw bad("an index is a whole number from 0, got [" + std::string(digits) + "]");
        s.indexes.push_back(std::stoul(std::string(digits)));
        pos = close + 1;
    }
    return s;
}

// "LevelThings[1].DropDelay[0]" becomes two segments. The result has at least one entry, so
// callers may use front(). A doubled or trailing dot leaves an empty name, which ReadSegment
// refuses.
std::vector<Segment> ReadChain(std::string_view member, std::string_view whole) {
    std::vector<Segment> chain;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = member.find('.', start);
        // At the last segment dot is npos, and dot - start is still larger than what remains, so
        // substr cuts it off at the end of the text.
        chain.push_back(ReadSegment(member.substr(start, dot - start), whole));
        if (dot == std::string_view::npos) return chain;
        start = dot + 1;
    }
}

const platform::ComponentType& FindType(std::string_view name) {
    if (const platform::ComponentType* t = platform::Types().Find(name)) return *t;
    // A limit of 0 turns off the full list of names: a close match is suggested, but the component
    // types are not all spelt out.
    throw ScriptError("unknown component type " + Quote(name) + HintFor(name, platform::Types().Names(), 0));
}

std::string NoChild(const platform::SceneObject& parent, std::string_view name) {
    std::vector<std::string> children;
    for (const auto& child : parent.children()) children.push_back(child->name());
    return parent.path() + " has no child " + Quote(name) + HintFor(name, children);
}

// Moves slot from a list to one of its entries. The label grows last, so an error still names the
// list as it was reached.
void StepIntoIndex(FieldSlot& slot, std::size_t index) {
    const platform::FieldType* element = slot.type->Element();
    if (!element) throw ScriptError(slot.label + " is a " + slot.type->Name() + ", not a list");
    const std::size_t size = slot.type->Size(slot.address);
    if (index >= size)
        throw ScriptError(slot.label + "[" + std::to_string(index) + "] is out of range: " + slot.label +
                          " has " + std::to_string(size) + (size == 1 ? " entry" : " entries"));
    // The address must move before the type, because At belongs to the list type and expects the
    // list's address.
    slot.address = slot.type->At(slot.address, index);
    slot.type = element;
    slot.label += "[" + std::to_string(index) + "]";
}

void StepIntoRecord(FieldSlot& slot, const std::string& name) {
    const platform::RecordType* record = slot.type->Record();
    if (!record) throw ScriptError(slot.label + " is a " + slot.type->Name() + ", which has no fields");
    const platform::RecordField* field = record->Find(name);
    if (!field)
        throw ScriptError(record->name() + " has no field " + Quote(name) + " (in " + slot.label + ")" +
                          HintFor(name, record->FieldNames()));
    // The record's own address is the base for the field's, so it is replaced only once the field
    // has been found.
    slot.address = field->address(slot.address);
    slot.type = field->type;
    slot.label += "." + name;
}

// Finds the first name of a chain. An instance field wins over a static of the same name when
// there is a component; without one the static can still be reached. The label starts with the
// target as the script wrote it.
FieldSlot FirstStep(const Target& target, const std::string& type_name, const std::string& name) {
    const platform::FieldInfo* field = target.type->FindField(name);
    const platform::StaticInfo* static_field = target.type->FindStatic(name);
    const std::string label = type_name + "." + name;
    if (field && target.component) return {field->type, field->address(*target.component), label};
    if (static_field) return {static_field->type, static_field->address, label};
    // Tested before the unknown-name errors, so a correct field name is reported as lacking a live
    // instance and not as misspelt.
    if (field)
        throw ScriptError("no live " + target.type->name() + " in the scene to read " + Quote(name) + " of");
    const std::string missing = target.type->name() + " has no field or static " + Quote(name);
    if (target.type->HasOperationNamed(name) || target.type->HasStaticOperationNamed(name)) {
        // A sound's play count reads like a field, but it has its own expectation.
        const bool play_count =
            target.type == &platform::Types().Of<platform::SoundSource>() && name == "plays";
        throw ScriptError(
            missing + ": it is an operation" +
            (play_count ? "; a sound's play count is checked with expect plays PATH N" : ", run with call"));
    }
    std::vector<std::string> known = target.type->FieldNames();
    for (const platform::StaticInfo& s : target.type->statics()) known.push_back(s.name);
    throw ScriptError(missing + HintFor(name, known));
}

// Where the member of "TARGET.MEMBER" begins: the first dot after the last colon, or npos.
std::size_t MemberDot(std::string_view text) {
    // Object names may hold dots, so those before the last colon are passed over: in
    // "/Mr.Bus:SoundSource.clip" the member is clip. With no colon the first dot counts, and later
    // ones belong to the field chain.
    const std::size_t colon = text.rfind(':');
    return text.find('.', colon == std::string_view::npos ? 0 : colon + 1);
}

// Goes from object down the "/Child/..." names of rest.
platform::SceneObject& WalkDown(platform::SceneObject& object, std::string_view rest) {
    platform::SceneObject* current = &object;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view name = rest.substr(start, end - start);
        // Empty names are skipped, which lets rest begin with a slash, end with one or hold two in
        // a row.
        if (!name.empty()) {
            platform::SceneObject* next = current->FindChild(name);
            if (!next) throw ScriptError(NoChild(*current, name));
            current = next;
        }
        start = end + 1;
    }
    return *current;
}

platform::SceneObject& ResolveAbsolute(platform::Engine& engine, std::string_view path) {
    if (platform::SceneObject* o = engine.Find(std::string(path))) return *o;
    // Say where the path stops matching.
    std::string found(path);
    // Cuts one name at a time off the end until an object is found. If "/Bus/Door/Lock" fails
    // because Door is missing, "/Bus/Door" fails too and "/Bus" is found, so the error says that
    // /Bus has no child "Door". At a cut of 0 only the root name is left, and that is reported
    // below.
    while (true) {
        const std::size_t cut = found.rfind('/');
        if (cut == 0 || cut == std::string::npos) break;
        found.resize(cut);
        if (const platform::SceneObject* parent = engine.Find(found)) {
            const std::string_view rest = path.substr(found.size() + 1);
            throw ScriptError("no object at " + Quote(path) + ": " +
                              NoChild(*parent, rest.substr(0, rest.find('/'))));
        }
    }
    // The path starts with a slash, as ResolveObject checked. For "/Bus/Door" the next slash is at
    // 4, so 3 characters give "Bus"; with no second slash the count is huge and substr stops at
    // the end.
    const std::string_view root = path.substr(1, path.find('/', 1) - 1);
    std::vector<std::string> roots;
    for (const platform::SceneObject* r : engine.Roots()) roots.push_back(r->name());
    throw ScriptError("no object at " + Quote(path) + ": no root object " + Quote(root) +
                      HintFor(root, roots));
}

platform::SceneObject& ResolveReferenced(platform::Engine& engine, std::string_view path) {
    const std::size_t slash = path.find('/');
    // The first slash ends the field: "@LevelSelection.levels[2]/lock" gives
    // "LevelSelection.levels[2]" here and leaves "/lock" for WalkDown.
    const std::string_view field_text = path.substr(1, slash == std::string_view::npos ? slash : slash - 1);
    // Refusing a colon leaves only a bare type as the target, so ResolveField cannot lead back
    // here.
    if (field_text.empty() || field_text.find(':') != std::string_view::npos)
        throw ScriptError("bad path " + Quote(path) + ": @ is followed by Type.FIELD");
    const FieldSlot slot = ResolveField(engine, field_text);
    platform::SceneObject* object = slot.type->Referenced(slot.address);
    // A null object has several causes, told apart in order: a whole list, then a reference that
    // is none, then a field of another kind.
    if (!object) {
        if (slot.type->Element())
            throw ScriptError(slot.label + " is a " + slot.type->Name() + "; name one entry");
        if (slot.type->Read(slot.address).IsNone())
            throw ScriptError(slot.label + " names no object (it is none)");
        throw ScriptError(slot.label + " is a " + slot.type->Name() + ", not a reference to an object");
    }
    return slash == std::string_view::npos ? *object : WalkDown(*object, path.substr(slash));
}

platform::SceneObject& ResolveTagged(platform::Engine& engine, std::string_view path) {
    const std::size_t slash = path.find('/');
    // A tag is read like a field segment, so it gets the same index rules; no index means 0.
    const Segment tag =
        ReadSegment(path.substr(1, slash == std::string_view::npos ? slash : slash - 1), path);
    if (tag.indexes.size() > 1) throw ScriptError("bad path " + Quote(path) + ": a tag takes one index");
    const std::size_t index = tag.indexes.empty() ? 0 : tag.indexes.front();
    const std::vector<platform::SceneObject*> tagged = engine.FindAllWithTag(tag.name);
    // Indexes start at 0, so #Door[2] needs three live objects with the tag.
    if (index >= tagged.size())
        throw ScriptError("no live object #" + tag.name + "[" + std::to_string(index) + "]: " +
                          std::to_string(tagged.size()) + " live objects have the tag " + Quote(tag.name));
    return slash == std::string_view::npos ? *tagged[index] : WalkDown(*tagged[index], path.substr(slash));
}

}  // namespace

bool LooksLikePath(std::string_view text) {
    return !text.empty() && (text.front() == '/' || text.front() == '@' || text.front() == '#');
}

platform::SceneObject& ResolveObject(platform::Engine& engine, std::string_view path) {
    // front() on an empty view is undefined, so this test has to stay ahead of the switch.
    if (path.empty()) throw ScriptError("an object path is missing");
    switch (path.front()) {
        case '/':
            return ResolveAbsolute(engine, path);
        case '@':
            return ResolveReferenced(engine, path);
        case '#':
            return ResolveTagged(engine, path);
        default:
            throw ScriptError("not an object path: " + Quote(path) + " (paths start with /, @ or #)");
    }
}

Target ResolveTarget(platform::Engine& engine, std::string_view text) {
    // The last colon is used, so an object name may itself contain one: "/A:B:SoundSource" looks
    // for /A:B.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        if (LooksLikePath(text))
            throw ScriptError(Quote(text) + " names an object; name one of its components as PATH:Type");
        const platform::ComponentType& type = FindType(text);
        // The component may be null here, and that is not an error yet: a static can still be read
        // through the type, so the caller decides.
        return {&type, FirstLiveInstance(engine, type)};
    }
    platform::SceneObject& object = ResolveObject(engine, text.substr(0, colon));
    const platform::ComponentType& type = FindType(text.substr(colon + 1));
    if (platform::Component* c = object.GetOfType(type)) return {&type, c};
    std::string carried;
    for (const auto& c : object.components()) carried += (carried.empty() ? "" : ", ") + c->typeName();
    throw ScriptError(object.path() + " has no " + type.name() + " component (it has " +
                      (carried.empty() ? "none" : carried) + ")");
}

bool NamesAMember(std::string_view text) {
    return MemberDot(text) != std::string_view::npos;
}

MemberPath SplitMember(std::string_view text) {
    const std::size_t dot = MemberDot(text);
    // Both halves must have text, so ".x" and "Type." are refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
        throw ScriptError("expected TARGET.NAME, got " + Quote(text));
    return {std::string(text.substr(0, dot)), std::string(text.substr(dot + 1))};
}

FieldSlot ResolveField(platform::Engine& engine, std::string_view text) {
    const MemberPath path = SplitMember(text);
    // The chain is read before the target is looked up, so a badly written path is reported as
    // such whatever the scene holds.
    const std::vector<Segment> chain = ReadChain(path.member, text);
    const Target target = ResolveTarget(engine, path.target);
    FieldSlot slot = FirstStep(target, path.target, chain.front().name);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // FirstStep has already taken the first name, so only later ones are record fields.
        // "GameManager.LevelThings[1].DropDelay[0]" goes to LevelThings, entry 1, DropDelay, entry
        // 0.
        if (i > 0) StepIntoRecord(slot, chain[i].name);
        for (std::size_t index : chain[i].indexes) StepIntoIndex(slot, index);
    }
    return slot;
}

platform::Component* FirstLiveInstance(const platform::Engine& engine, const platform::ComponentType& type) {
    return engine.FindComponent(type);
}

}  // namespace scenario
