#include "engine/scene_text.h"

#include <algorithm>
#include <vector>

#include "engine/quick_json.h"

namespace platform {

namespace {

using json = nlohmann::json;

// What a list or record is in the scene format, for naming where an error is.
enum class Role { kTop, kObjects, kObject, kComponents, kComponent, kOther };

struct Level {
    json* node;
    Role role;
    std::string key;  // of a record: the key being read
};

// 1-based line and column of a byte of text, as the reader counts them.
std::string LineAndColumn(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    const std::string_view before = text.substr(0, at);
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t line_start = before.rfind('\n');
    const std::size_t column = at - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Builds the data as the reader goes (the reader itself keeps no stack of calls), and knows at
// every point which object, component and field it is in.
class Builder {
public:
    Builder(json& root, std::string_view text) : root_(root), text_(text) {}

    bool null() { return Scalar(json(nullptr)); }
    bool boolean(bool b) { return Scalar(json(b)); }
    bool number_integer(json::number_integer_t n) { return Scalar(json(n)); }
    bool number_unsigned(json::number_unsigned_t n) { return Scalar(json(n)); }
    bool number_float(json::number_float_t n, const std::string&) { return Scalar(json(n)); }
    bool string(std::string& s) { return Scalar(json(std::move(s))); }
    bool binary(json::binary_t&) { return Scalar(json(nullptr)); }  // never in JSON text
    bool start_object(std::size_t) { return Open(json::object()); }
    bool key(std::string& k) {
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t end, const std::string& token, const nlohmann::detail::exception& e) {
        if (e.id == 406) {
            // A number too large for any number type: valid JSON, but no field can hold it.
            const std::size_t start = end - std::min(end, token.size());
            reason = "the number " + token + " is out of range (" + LineAndColumn(text_, start) + ")";
            return false;
        }
        // The reader's error id means nothing to a designer; the place and the reason do.
        std::string why = e.what();
        if (const std::size_t id_end = why.find("] ");
            why.rfind("[json.exception", 0) == 0 && id_end != std::string::npos)
            why.erase(0, id_end + 2);
        reason = "not valid JSON: " + why;
        return false;
    }

    // Where the reader stands, as the loader names places: "/Root/Kid: Text.fontSize: [2]". Once
    // it has stopped, where it stopped.
    std::string Place() const;

    std::string reason;  // why the reader stopped

private:
    json* Add(json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *stack_.back().node;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        json& slot = parent[stack_.back().key];
        slot = std::move(value);
        return &slot;
    }
    bool Scalar(json value) {
        Add(std::move(value));
        return true;
    }
    bool Open(json value) {
        const Role role = RoleOfNext(value.is_array());
        if (role == Role::kObject && objectDepth_ == kMaxObjectDepth) {
            reason = "objects nest at most " + std::to_string(kMaxObjectDepth) + " deep";
            return false;
        }
        if (stack_.size() == kMaxNesting) {
            reason = "lists and records nest at most " + std::to_string(kMaxNesting) + " deep";
            return false;
        }
        if (role == Role::kObject && ++objects_ > kMaxSceneObjects) {
            reason = "a file holds at most " + std::to_string(kMaxSceneObjects) + " objects";
            return false;
        }
        if (role == Role::kObject) ++objectDepth_;
        stack_.push_back({Add(std::move(value)), role, {}});
        return true;
    }
    bool Close() {
        if (stack_.back().role == Role::kObject) --objectDepth_;
        stack_.pop_back();
        return true;
    }
    Role RoleOfNext(bool is_list) const {
        if (stack_.empty()) return is_list ? Role::kOther : Role::kTop;
        const Level& parent = stack_.back();
        switch (parent.role) {
            case Role::kTop:
                return is_list && parent.key == "objects" ? Role::kObjects : Role::kOther;
            case Role::kObjects:
                return is_list ? Role::kOther : Role::kObject;
            case Role::kObject:
                if (is_list && parent.key == "children") return Role::kObjects;
                if (is_list && parent.key == "components") return Role::kComponents;
                return Role::kOther;
            case Role::kComponents:
                return is_list ? Role::kOther : Role::kComponent;
            default:
                return Role::kOther;
        }
    }
    // The entry of a list being read: one on the stack already, or the value the reader is at.
    std::string Entry(std::size_t level) const {
        const bool innermost = level + 1 == stack_.size();
        return "[" + std::to_string(stack_[level].node->size() - (innermost ? 0 : 1)) + "]";
    }
    // A record's text under key, or its entry in its list when that has not been read yet.
    std::string TextOr(std::size_t level, const char* key) const {
        const json& record = *stack_[level].node;
        const auto it = record.find(key);
        return it != record.end() && it->is_string() ? it->get<std::string>() : Entry(level - 1);
    }

    json& root_;
    std::string_view text_;
    std::vector<Level> stack_;
    std::size_t objectDepth_ = 0;
    std::size_t objects_ = 0;
};

std::string Builder::Place() const {
    std::string path;   // the object
    std::string field;  // its component's field, or its own key
    std::string inner;  // entries and record fields below that
    for (std::size_t i = 0; i < stack_.size(); ++i) {
        const Level& level = stack_[i];
        const bool innermost = i + 1 == stack_.size();
        switch (level.role) {
            case Role::kObject:
                path += "/" + TextOr(i, "name");
                field = level.key;
                break;
            case Role::kComponent:
                field = TextOr(i, "type") + "." + level.key;
                break;
            case Role::kTop:
                // "objects" is said only when no object inside it is being read.
                if (level.key != "objects" || stack_.size() <= i + 2) inner += ": " + level.key;
                break;
            case Role::kObjects:
            case Role::kComponents:
                if (innermost) inner += ": " + Entry(i);
                break;
            case Role::kOther:
                inner += ": " + (level.node->is_array() ? Entry(i) : level.key);
                break;
        }
    }
    std::string place = path;
    if (!field.empty()) place += (place.empty() ? "" : ": ") + field;
    if (!inner.empty()) place += place.empty() ? inner.substr(2) : inner;
    return place;
}

}  // namespace

std::string SceneSizeProblem(std::uintmax_t bytes) {
    if (bytes <= kMaxSceneBytes) return {};
    return "the file holds " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(kMaxSceneBytes) + " a scene or template may hold";
}

namespace {

// The scene objects in data the quick reader built, counted as the careful reader counts them: the
// records of the top's "objects" list and of every object's "children" list.
std::size_t ObjectCount(const json& top) {
    std::size_t count = 0;
    std::vector<const json*> lists;
    const auto push_list = [&](const json& record, const char* key) {
        if (auto it = record.find(key); it != record.end() && it->is_array()) lists.push_back(&*it);
    };
    if (top.is_object()) push_list(top, "objects");
    while (!lists.empty()) {
        const json& list = *lists.back();
        lists.pop_back();
        for (const json& object : list)
            if (object.is_object()) {
                ++count;
                push_list(object, "children");
            }
    }
    return count;
}

}  // namespace

Result<nlohmann::json> ReadSceneText(std::string_view text, const std::string& file) {
    if (std::string problem = SceneSizeProblem(text.size()); !problem.empty())
        return Result<json>::Fail(file + ": " + problem);
    // Files as the game ships them are well formed and take the quick reader. It never goes as
    // deep as the limits below (an object takes two levels), so what it refuses, and only that,
    // is read again here, where the limits are kept and the place of a fault is known.
    static_assert(2 * kMaxObjectDepth <= kMaxNesting);
    if (std::optional<json> quick = ReadQuickJson(text, 2 * kMaxObjectDepth);
        quick && ObjectCount(*quick) <= kMaxSceneObjects)
        return std::move(*quick);
    json data;
    Builder builder(data, text);
    if (json::sax_parse(text, &builder)) return data;
    const std::string place = builder.Place();
    return Result<json>::Fail(file + ": " + (place.empty() ? "" : place + ": ") + builder.reason);
}

}  // namespace platform
