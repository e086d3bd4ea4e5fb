/*
 * Keeps clip settings as raw JSON until a track type reads them into a record, and maps track type
 * names to the factories that make tracks.
 */
#include "animation/timeline_track.h"

namespace platform {

namespace {

// Gives settings a load context without a scene: object names resolve to null and template names
// fail.
class NoObjects : public LoadContext {
public:
    std::shared_ptr<SceneObject> ResolveObject(const std::string&) override { return nullptr; }
    Result<TemplateRef> ResolveTemplate(const std::string& name) override {
        return Result<TemplateRef>::Fail("no template named \"" + name + "\"");
    }
};

class ClipSettingsType : public FieldType {
public:
    std::string Name() const override { return "clip settings"; }
    Status Load(void* field, const nlohmann::json& data, LoadContext&, const char*) const override {
        // Only the outer kind is checked here; keys and values are checked when a track type reads
        // the record.
        if (!data.is_null() && !data.is_object()) return field_detail::KindMismatch("a record", data);
        *static_cast<ClipSettings*>(field) = ClipSettings(data);
        return {};
    }
    Value Read(const void* field) const override {
        const nlohmann::json& data = static_cast<const ClipSettings*>(field)->json();
        // Scripts get the record as JSON text, or an empty Value when there is none.
        return data.is_null() ? Value() : Value(data.dump());
    }
    Status Write(void*, const Value&) const override {
        return Status::Fail("clip settings are written in scene data, not by scripts");
    }
};

}  // namespace

LoadContext& ClipSettings::NoObjectsContext() {
    static NoObjects context;
    return context;
}

const FieldType& ScalarFieldType(ClipSettings*) {
    static const ClipSettingsType type;
    return type;
}

void TrackTypeRegistry::Add(const std::string& name, Factory factory) {
    // emplace leaves an existing entry alone.
    factories_.emplace(name, std::move(factory));
}

std::unique_ptr<Track> TrackTypeRegistry::Create(std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> TrackTypeRegistry::Names() const {
    std::vector<std::string> names;
    // The map's order makes the names come out sorted.
    for (const auto& [name, _] : factories_) names.push_back(name);
    return names;
}

TrackTypeRegistry& TrackTypes() {
    // Built on first use, so types can register during static initialization.
    static TrackTypeRegistry registry;
    return registry;
}

}  // namespace platform
