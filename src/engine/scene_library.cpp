#include "engine/scene_library.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "base/names.h"
#include "engine/engine.h"
#include "engine/scene_text.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// The names of a folder's .json files; a folder that cannot be read has none.
std::vector<std::string> NamesIn(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code type_ec; it->is_regular_file(type_ec) && it->path().extension() == ".json")
            names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The text of a file of about expected_size bytes (it may have changed since that was taken).
Result<std::string> ReadFile(const fs::path& path, std::uintmax_t expected_size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::Fail(path.string() + ": cannot be read");
    // In large blocks into text of the right size: a string stream would copy it twice over, and
    // growing as it goes would copy it again and fault in fresh memory at each step.
    std::string text;
    text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(expected_size, 1u << 26)));
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        text.append(block, static_cast<std::size_t>(in.gcount()));
    return text;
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

    Result<TemplateRef> ResolveTemplate(const std::string& name) override { return library_.Template(name); }

private:
    const std::vector<std::shared_ptr<SceneObject>>& roots_;
    SceneLibrary& library_;
};

// An object's own keys, in name order (as suggestions for a misspelt one always were).
const std::vector<std::string> kObjectKeys = {"active",   "children", "components", "name",
                                              "position", "rotation", "scale",      "tag"};

// An object's position, rotation or scale, when given.
Result<glm::vec3> ReadVec3(const nlohmann::json* given, const char* key, glm::vec3 fallback) {
    if (!given) return fallback;
    const auto& v = *given;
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

void SceneLibrary::List(Folder& folder) const {
    folder.names = NamesIn(assets_ / folder.name);
    folder.listed = true;
}

bool SceneLibrary::Listed(Folder& folder, const std::string& name) const {
    const auto has = [&] { return std::binary_search(folder.names.begin(), folder.names.end(), name); };
    if (folder.listed && has()) return true;
    // A name missing from the list may be a file added since it was made.
    List(folder);
    return has();
}

std::vector<std::string> SceneLibrary::SceneNames() const {
    if (!scenes_.listed) List(scenes_);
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
    return ReadFileSource(assets_ / folder.name / file,
                          (&folder == &scenes_ ? "" : folder.name + "/") + file);
}

struct SceneLibrary::Files {
    std::mutex mutex;
    std::map<fs::path, FileRead> read;
};

SceneLibrary::Files& SceneLibrary::files() {
    // Never taken down: at exit the system takes the memory back at once, where freeing the data
    // of the scenes piece by piece takes as long as a good part of reading them.
    static Files* const files = new Files;
    return *files;
}

Result<SceneLibrary::SourcePtr> SceneLibrary::ReadFileSource(const fs::path& path, const std::string& shown) {
    // Time and size are taken before the text: a file written meanwhile is read again next time.
    std::error_code time_error, size_error;
    const fs::file_time_type time = fs::last_write_time(path, time_error);
    const std::uintmax_t size = fs::file_size(path, size_error);
    const bool stamped = !time_error && !size_error;
    Files& files = SceneLibrary::files();
    {
        const std::lock_guard<std::mutex> lock(files.mutex);
        if (auto it = files.read.find(path);
            stamped && it != files.read.end() && it->second.time == time && it->second.size == size)
            return it->second.source;
    }

    Result<SourcePtr> source = [&]() -> Result<SourcePtr> {
        // A file past the size limit is refused before it is read.
        if (std::string problem = SceneSizeProblem(stamped ? size : 0); !problem.empty())
            return Result<SourcePtr>::Fail(shown + ": " + problem);
        Result<std::string> text = ReadFile(path, size_error ? 0 : size);
        if (!text) return Result<SourcePtr>::Fail(text.error());
        Result<nlohmann::json> data = ReadSceneText(text.value(), shown);
        if (!data) return Result<SourcePtr>::Fail(data.error());
        return std::make_shared<const Source>(Source{shown, std::move(data.value())});
    }();
    if (stamped) {
        const std::lock_guard<std::mutex> lock(files.mutex);
        files.read.insert_or_assign(path, FileRead{time, size, source});
    }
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
    } catch (...) {
        return Result<std::vector<std::shared_ptr<SceneObject>>>::Fail(
            source.file + ": game code failed while it was read");
    }
}

// What pass 1 leaves for pass 2: each component with the record its fields are read from.
struct SceneLibrary::Reading {
    struct Pending {
        std::shared_ptr<Component> component;
        const nlohmann::json* data;
    };
    const std::string& file;
    std::vector<Pending> pending;
    std::string error;
};

Result<std::vector<std::shared_ptr<SceneObject>>> SceneLibrary::ReadObjects(const Source& source) {
    using Objects = std::vector<std::shared_ptr<SceneObject>>;
    const std::string& file = source.file;
    const nlohmann::json& data = source.data;
    const auto objects = data.find("objects");
    if (!data.is_object() || objects == data.end() || !objects->is_array())
        return Result<Objects>::Fail(file + ": expected a record with a list \"objects\"");
    for (auto it = data.begin(); it != data.end(); ++it)
        if (it.key() != "objects" && it.key() != "about")
            return Result<Objects>::Fail(file + ": unknown key \"" + it.key() +
                                         "\" (expected \"objects\" or \"about\")");

    // Pass 1: objects, hierarchy, transforms and components without their fields.
    Objects roots;
    Reading reading{file, {}, {}};
    for (const auto& j : *objects) {
        auto root = ReadObject(j, nullptr, reading);
        if (!root) return Result<Objects>::Fail(reading.error);
        roots.push_back(root);
    }

    // Pass 2: fields, now that every object of the file can be named.
    FileContext ctx(roots, *this);
    for (const Reading::Pending& p : reading.pending) {
        const ComponentType& type = p.component->type();
        const auto where = [&] { return file + ": " + p.component->object().path() + ": " + type.name(); };
        for (auto it = p.data->begin(); it != p.data->end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* field = type.FindField(key);
            if (!field)
                return Result<Objects>::Fail(where() + "." + key + ": unknown field" +
                                             DidYouMean(key, type.FieldNames()));
            if (Status s = field->type->Load(field->address(*p.component), it.value(), ctx, field->label); !s)
                return Result<Objects>::Fail(where() + "." + key + ": " + s.error());
        }
        if (Status s = type.Check(*p.component); !s) return Result<Objects>::Fail(where() + ": " + s.error());
    }
    return roots;
}

std::shared_ptr<SceneObject> SceneLibrary::ReadObject(const nlohmann::json& j, SceneObject* parent,
                                                      Reading& reading) {
    const auto name = j.find("name");
    if (!j.is_object() || name == j.end() || !name->is_string()) {
        reading.error =
            reading.file + ": " + (parent ? parent->path() : "/") + ": every object needs a \"name\" string";
        return nullptr;
    }
    // The object's keys in one walk; what they hold is read below, a key at a time.
    const nlohmann::json* given[8] = {};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto known = std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key());
        if (known == kObjectKeys.end()) {
            reading.error = reading.file + ": " + (parent ? parent->path() : "") + "/" +
                            name->get<std::string>() + ": unknown key \"" + it.key() + "\"" +
                            DidYouMean(it.key(), kObjectKeys);
            return nullptr;
        }
        given[known - kObjectKeys.begin()] = &it.value();
    }
    const auto& [active, children, components, _, position, rotation, scale, tag] = given;

    auto object = engine_.NewDetachedObject(name->get<std::string>());
    // Linked at once, so that an error below can name the object by its path.
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(object);
    }
    const auto fail = [&](const std::string& what) {
        reading.error = reading.file + ": " + object->path() + ": " + what;
        return nullptr;
    };
    if (tag) {
        if (!tag->is_string()) return fail("tag: expected a string");
        object->SetTag(tag->get<std::string>());
    }
    if (active) {
        if (!active->is_boolean()) return fail("active: expected true or false");
        object->active_ = active->get<bool>();
    }
    Result<glm::vec3> pose[] = {ReadVec3(position, "position", glm::vec3(0)),
                                ReadVec3(rotation, "rotation", glm::vec3(0)),
                                ReadVec3(scale, "scale", glm::vec3(1))};
    for (const Result<glm::vec3>& r : pose)
        if (!r) return fail(r.error());
    object->transform().SetLocalPosition(pose[0].value());
    object->transform().SetLocalEulerAngles(pose[1].value());
    object->transform().SetLocalScale(pose[2].value());

    if (components) {
        if (!components->is_array()) return fail("components: expected a list");
        for (const auto& cj : *components) {
            const auto type_name = cj.find("type");
            if (!cj.is_object() || type_name == cj.end() || !type_name->is_string())
                return fail("every component needs a \"type\" string");
            const std::string& type_text = type_name->get_ref<const std::string&>();
            const ComponentType* type = Types().Find(type_text);
            if (!type)
                return fail("unknown component type \"" + type_text + "\"" +
                            DidYouMean(type_text, Types().Names()));
            auto component = engine_.NewDetachedComponent(*object, *type);
            if (const auto enabled = cj.find("enabled"); enabled != cj.end()) {
                if (!enabled->is_boolean()) return fail(type_text + ".enabled: expected true or false");
                component->enabled_ = enabled->get<bool>();
            }
            reading.pending.push_back({component, &cj});
        }
    }
    if (children) {
        if (!children->is_array()) return fail("children: expected a list");
        // The reader refuses objects nested past kMaxObjectDepth, so this goes no deeper than that.
        for (const auto& child : *children)
            if (!ReadObject(child, object.get(), reading)) return nullptr;
    }
    return object;
}

}  // namespace platform
