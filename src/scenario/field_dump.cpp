#include "scenario/field_dump.h"

#include <optional>
#include <ostream>

#include "engine/value.h"

namespace scenario {

namespace {

// A list whose one-line text would be longer than this goes entry by entry.
constexpr std::size_t kLineWidth = 60;

std::ostream& Indented(std::ostream& out, int indent) {
    return out << std::string(static_cast<std::size_t>(indent), ' ');
}

// The value as one line, or none when it is a record or a list too long for one.
std::optional<std::string> OneLine(const platform::FieldType& type, void* address) {
    const platform::Value value = type.Read(address);
    // A reference shows its object's path as a script names it, bare, so it reads apart from a string.
    if (type.Referenced(address)) return value.IsString() ? value.AsString() : value.ToText();
    if (type.Record()) return std::nullopt;
    const platform::FieldType* element = type.Element();
    // Lists of numbers read as one value, the way scripts write them.
    if (!element || value.IsNumbers()) return value.ToText();
    std::string text;
    for (std::size_t i = 0; i < type.Size(address); ++i) {
        const std::optional<std::string> entry = OneLine(*element, type.At(address, i));
        if (!entry) return std::nullopt;
        text += (i == 0 ? "" : ", ") + *entry;
        if (text.size() > kLineWidth) return std::nullopt;
    }
    return "(" + text + ")";
}

std::vector<Member> MembersOf(const platform::RecordType& record, void* address) {
    std::vector<Member> members;
    for (const platform::RecordField& f : record.fields())
        members.push_back({f.name, f.type, f.address(address)});
    return members;
}

// A record or a list that does not fit on one line: its head line, then what is inside it. A head
// is followed by separator and what comes after it on the line: ": " after a name, " " after "[N]".
void DumpBlock(std::ostream& out, int indent, const std::string& head, const char* separator,
               const platform::FieldType& type, void* address);

void DumpLine(std::ostream& out, int indent, const std::string& head, const char* separator,
              const std::string& rest) {
    Indented(out, indent) << head << (rest.empty() ? "" : separator) << rest << '\n';
}

void DumpMembersWith(std::ostream& out, int indent, const std::string& head, const char* separator,
                     const std::vector<Member>& members, const std::string& note) {
    std::string line;
    std::vector<const Member*> below;
    for (const Member& m : members) {
        if (const std::optional<std::string> text = OneLine(*m.type, m.address))
            line += (line.empty() ? "" : ", ") + m.name + " " + *text;
        else
            below.push_back(&m);
    }
    if (!note.empty()) line += (line.empty() ? "" : " ") + note;
    DumpLine(out, indent, head, separator, line);
    for (const Member* m : below) DumpBlock(out, indent + 2, m->name, ": ", *m->type, m->address);
}

void DumpBlock(std::ostream& out, int indent, const std::string& head, const char* separator,
               const platform::FieldType& type, void* address) {
    if (const platform::RecordType* record = type.Record()) {
        DumpMembersWith(out, indent, head, separator, MembersOf(*record, address), "");
        return;
    }
    const std::size_t size = type.Size(address);
    DumpLine(out, indent, head, separator, std::to_string(size) + (size == 1 ? " entry" : " entries"));
    const platform::FieldType& element = *type.Element();
    for (std::size_t i = 0; i < size; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        void* entry = type.At(address, i);
        if (const std::optional<std::string> text = OneLine(element, entry))
            DumpLine(out, indent + 2, index, " ", *text);
        else
            DumpBlock(out, indent + 2, index, " ", element, entry);
    }
}

}  // namespace

std::vector<Member> FieldsOf(platform::Component& component) {
    std::vector<Member> members;
    for (const platform::FieldInfo& f : component.type().fields())
        members.push_back({f.name, f.type, f.address(component)});
    return members;
}

std::vector<Member> StaticsOf(const platform::ComponentType& type) {
    std::vector<Member> members;
    for (const platform::StaticInfo& s : type.statics()) members.push_back({s.name, s.type, s.address});
    return members;
}

void DumpMembers(std::ostream& out, int indent, const std::string& head, const std::vector<Member>& members,
                 const std::string& note) {
    DumpMembersWith(out, indent, head, ": ", members, note);
}

void DumpField(std::ostream& out, const std::string& label, const platform::FieldType& type, void* address) {
    if (const std::optional<std::string> text = OneLine(type, address))
        out << label << " = " << *text << '\n';
    else
        DumpBlock(out, 0, label, ": ", type, address);
}

}  // namespace scenario
