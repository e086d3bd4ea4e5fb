#include "engine/scene_library.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "base/names.h"
#include "engine/engine.h"
#include "engine/scene_text.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> NamesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::Fail(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scene's objects while they are read: references resolve against them by path.
class FileContext : public LoadContext {
public:
    FileContext(const std::vector<std::shared_ptr<SceneObject>>& roots, SceneLibrary& library)
        : roots_(roots), library_(library) {}

    std::shared_ptr<SceneObject> ResolveObject(const std::string& path) override {
        if (path.empty() || path[0] != '/') return nullptr;
        std::shared_ptr<SceneObject> current;
        std::size_t start = 1;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            const std::string name = path.substr(start, end - start);
            const auto& candidates = current ? current->children() : roots_;
            auto it = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const std::shared_ptr<SceneObject>& o) { return o->name() == name; });
            if (it == candidates.end()) return nullptr;
            current = *it;
            start = end + 1;
        }
        return current;
    }

    TemplateRef ResolveTemplate(const std::string& name) override {
        Result<TemplateRef> t = library_.Template(name);
        if (!t) {
            templateError = t.error();
            return {};
        }
        return t.value();
    }

    std::string templateError;

private:
    const std::vector<std::shared_ptr<SceneObject>>& roots_;
    SceneLibrary& library_;
};

struct PendingFields {
    std::shared_ptr<Component> component;
    const nlohmann::json* data;
    std::string objectPath;
};

const std::set<std::string> kObjectKeys = {"name",     "tag",   "active",     "position",
                                           "rotation", "scale", "components", "children"};

Result<glm::vec3> ReadVec3(const nlohmann::json& obj, const char* key, glm::vec3 fallback) {
    const auto found = obj.find(key);
    if (found == obj.end()) return fallback;
    const auto& v = *found;
    const auto refused = [&](const std::string& why) { return Result<glm::vec3>::Fail(key + why); };
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        return refused(": expected a list of 3 numbers");
    glm::vec3 out(0);
    for (int i = 0; i < 3; ++i) {
        Result<float> n = NumberAs<float>(field_detail::JsonNumber(v[i]), "a number");
        if (!n) return refused(": [" + std::to_string(i) + "]: " + n.error());
        out[i] = n.value();
    }
    return out;
}

}  // namespace

SceneLibrary::SceneLibrary(Engine& engine, std::filesystem::path assets)
    : engine_(engine), assets_(std::move(assets)) {}

bool SceneLibrary::Listed(Folder& folder, const std::string& name) const {
    const auto has = [&] { return std::binary_search(folder.names.begin(), folder.names.end(), name); };
    if (folder.listed && has()) return true;
    // A name missing from the list may be a file added since it was made.
    folder.names = NamesIn(assets_ / folder.name);
    folder.listed = true;
    return has();
}

std::vector<std::string> SceneLibrary::SceneNames() const {
    if (!scenes_.listed) Listed(scenes_, {});
    std::vector<std::string> names = scenes_.names;
    for (const auto& [name, _] : extraScenes_)
        if (!std::binary_search(scenes_.names.begin(), scenes_.names.end(), name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneLibrary::HasScene(const std::string& name) const {
    return extraScenes_.count(name) || Listed(scenes_, name);
}

Status SceneLibrary::AddScene(const std::string& name, const std::string& json_text) {
    Result<nlohmann::json> j = ReadSceneText(json_text, name);
    if (!j) return j.status();
    extraScenes_[name] = std::make_shared<const Source>(Source{name, std::move(j.value())});
    return {};
}

Status SceneLibrary::AddTemplate(const std::string& name, const std::string& json_text) {
    Result<nlohmann::json> j = ReadSceneText(json_text, name);
    if (!j) return j.status();
    extraTemplates_[name] = std::make_shared<const Source>(Source{name, std::move(j.value())});
    templates_.erase(name);
    return {};
}

Result<SceneLibrary::SourcePtr> SceneLibrary::ReadSource(const std::map<std::string, SourcePtr>& added,
                                                         Folder& folder, const std::string& name,
                                                         const std::string& missing) {
    if (auto it = added.find(name); it != added.end()) return it->second;
    // Only names found in the folder are read, so a name can never reach outside it.
    if (!Listed(folder, name)) return Result<SourcePtr>::Fail(missing + " \"" + name + "\"");
    // Scenes are named by file name alone in error lines; templates by their folder too.
    const std::string file = name + ".json";
    return ReadFileSource(assets_ / folder.name / file, (&folder == &scenes_ ? "" : folder.name + "/") + file);
}

Result<SceneLibrary::SourcePtr> SceneLibrary::ReadFileSource(const fs::path& path, const std::string& shown) {
    // Time and size are taken before the text: a file written meanwhile is read again next time.
    std::error_code time_error, size_error;
    const fs::file_time_type time = fs::last_write_time(path, time_error);
    const std::uintmax_t size = fs::file_size(path, size_error);
    const bool stamped = !time_error && !size_error;
    if (auto it = files_.find(path); stamped && it != files_.end() && it->second.time == time && it->second.size == size)
        return it->second.source;

    Result<SourcePtr> source = [&]() -> Result<SourcePtr> {
        Result<std::string> text = ReadFile(path);
        if (!text) return Result<SourcePtr>::Fail(text.error());
        Result<nlohmann::json> data = ReadSceneText(text.value(), shown);
        if (!data) return Result<SourcePtr>::Fail(data.error());
        return std::make_shared<const Source>(Source{shown, std::move(data.value())});
    }();
    if (stamped) files_.insert_or_assign(path, FileRead{time, size, source});
    return source;
}

Result<std::vector<std::shared_ptr<SceneObject>>> SceneLibrary::Build(const std::string& name) {
    Result<SourcePtr> source = ReadSource(extraScenes_, scenes_, name, "there is no scene named");
    if (!source) return Result<std::vector<std::shared_ptr<SceneObject>>>::Fail(source.error());
    return BuildObjects(*source.value());
}

Result<TemplateRef> SceneLibrary::Template(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (std::find(loadingTemplates_.begin(), loadingTemplates_.end(), name) != loadingTemplates_.end())
        return Result<TemplateRef>::Fail("template \"" + name + "\" contains itself");
    Result<SourcePtr> source = ReadSource(extraTemplates_, templateFiles_, name, "no template named");
    if (!source) return Result<TemplateRef>::Fail(source.error());
    loadingTemplates_.push_back(name);
    auto built = BuildObjects(*source.value());
    loadingTemplates_.pop_back();
    const std::string refused = "template \"" + name + "\" does not load: ";
    if (!built) return Result<TemplateRef>::Fail(refused + built.error());
    if (built.value().size() != 1)
        return Result<TemplateRef>::Fail(refused + source.value()->file +
                                         ": a template holds exactly one root object");
    std::shared_ptr<SceneObject> root = built.value().front();
    engine_.MarkPrototype(*root);
    TemplateRef ref(root, name);
    templates_[name] = ref;
    return ref;
}

Result<std::vector<std::shared_ptr<SceneObject>>> SceneLibrary::BuildObjects(const Source& source) {
    // Component constructors and checks are game code: what they throw fails the load, and goes no
    // further, so a load asked for at the end of a frame cannot leave the frame unfinished.
    try {
        return ReadObjects(source);
    } catch (const std::exception& e) {
        return Result<std::vector<std::shared_ptr<SceneObject>>>::Fail(source.file + ": " + e.what());
    }
}

Result<std::vector<std::shared_ptr<SceneObject>>> SceneLibrary::ReadObjects(const Source& source) {
    using Objects = std::vector<std::shared_ptr<SceneObject>>;
    const std::string& file = source.file;
    const nlohmann::json& data = source.data;
    if (!data.is_object() || !data.contains("objects") || !data["objects"].is_array())
        return Result<Objects>::Fail(file + ": expected a record with a list \"objects\"");
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "objects" && it.key() != "about")
            return Result<Objects>::Fail(file + ": unknown key \"" + it.key() +
                                         "\" (expected \"objects\" or \"about\")");

    Objects roots;
    std::vector<PendingFields> pending;
    std::string error;

    // Pass 1: objects, hierarchy, transforms and components without their fields.
    std::function<std::shared_ptr<SceneObject>(const nlohmann::json&, const std::string&)> build =
        [&](const nlohmann::json& j, const std::string& parent_path) -> std::shared_ptr<SceneObject> {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            error = file + ": " + (parent_path.empty() ? "/" : parent_path) +
                    ": every object needs a \"name\" string";
            return nullptr;
        }
        const std::string path = parent_path + "/" + j["name"].get<std::string>();
        auto fail = [&](const std::string& what) {
            error = file + ": " + path + ": " + what;
            return nullptr;
        };
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key()))
                return fail(
                    "unknown key \"" + it.key() + "\"" +
                    DidYouMean(it.key(), std::vector<std::string>(kObjectKeys.begin(), kObjectKeys.end())));
        auto object = engine_.NewDetachedObject(j["name"].get<std::string>());
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) return fail("tag: expected a string");
            object->SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) return fail("active: expected true or false");
            object->active_ = j["active"].get<bool>();
        }
        auto position = ReadVec3(j, "position", glm::vec3(0));
        auto rotation = ReadVec3(j, "rotation", glm::vec3(0));
        auto scale = ReadVec3(j, "scale", glm::vec3(1));
        for (auto* r : {&position, &rotation, &scale})
            if (!*r) return fail(r->error());
        object->transform().SetLocalPosition(position.value());
        object->transform().SetLocalEulerAngles(rotation.value());
        object->transform().SetLocalScale(scale.value());

        if (j.contains("components")) {
            if (!j["components"].is_array()) return fail("components: expected a list");
            for (const auto& cj : j["components"]) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    return fail("every component needs a \"type\" string");
                const std::string type_name = cj["type"].get<std::string>();
                const ComponentType* type = Types().Find(type_name);
                if (!type)
                    return fail("unknown component type \"" + type_name + "\"" +
                                DidYouMean(type_name, Types().Names()));
                auto component = engine_.NewDetachedComponent(*object, *type);
                if (cj.contains("enabled")) {
                    if (!cj["enabled"].is_boolean())
                        return fail(type_name + ".enabled: expected true or false");
                    component->enabled_ = cj["enabled"].get<bool>();
                }
                pending.push_back({component, &cj, path});
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) return fail("children: expected a list");
            for (const auto& child_json : j["children"]) {
                auto child = build(child_json, path);
                if (!child) return nullptr;
                child->parent_ = object.get();
                object->children_.push_back(child);
            }
        }
        return object;
    };
    for (const auto& j : data["objects"]) {
        auto root = build(j, "");
        if (!root) return Result<Objects>::Fail(error);
        roots.push_back(root);
    }

    // Pass 2: fields, now that every object of the file can be named.
    FileContext ctx(roots, *this);
    for (const PendingFields& p : pending) {
        const ComponentType& type = p.component->type();
        for (auto it = p.data->begin(); it != p.data->end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            const FieldInfo* field = type.FindField(it.key());
            const std::string where = file + ": " + p.objectPath + ": " + type.name() + "." + it.key() + ": ";
            if (!field)
                return Result<Objects>::Fail(where + "unknown field" +
                                             DidYouMean(it.key(), type.FieldNames()));
            ctx.templateError.clear();
            const char* label = LoadContext::Intern(type.name() + "." + it.key());
            if (Status s = field->type->Load(field->address(*p.component), it.value(), ctx, label); !s)
                return Result<Objects>::Fail(where + (ctx.templateError.empty() ? s.error() : ctx.templateError));
        }
        if (Status s = type.Check(*p.component); !s)
            return Result<Objects>::Fail(file + ": " + p.objectPath + ": " + type.name() + ": " + s.error());
    }
    return roots;
}

}  // namespace platform
