#pragma once
// The scene data: scenes (assets/scenes/NAME.json) and templates (assets/templates/NAME.json),
// listed by name and read into scene objects. The format is described in docs/scene-format.md.
//
// A scene that breaks the format (unknown component type or field, a value of the wrong kind, a
// reference to nothing) does not load; the error names the file, the object path and the field.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/result.h"
#include "engine/ref.h"

namespace platform {

class Engine;
class SceneObject;

class SceneLibrary {
public:
    SceneLibrary(Engine& engine, std::filesystem::path assets);

    // Scene names found in the assets, in name order.
    std::vector<std::string> SceneNames() const;
    bool HasScene(const std::string& name) const;

    // Add or replace a scene or template from JSON text (tests and tools); file names the source in errors.
    Status AddScene(const std::string& name, const std::string& json_text);
    Status AddTemplate(const std::string& name, const std::string& json_text);

    // Read a scene's objects, not yet adopted into the engine.
    Result<std::vector<std::shared_ptr<SceneObject>>> Build(const std::string& name);
    // A template by name, read once per run.
    Result<TemplateRef> Template(const std::string& name);

private:
    struct Source {
        std::string file;  // for error lines
        nlohmann::json data;
    };
    // A scene or template by name: one added from text, or a file of the folder.
    Result<Source> ReadSource(const std::map<std::string, Source>& added, const std::string& folder,
                              const std::string& name, const std::string& missing) const;
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildObjects(const Source& source);

    Engine& engine_;
    std::filesystem::path assets_;
    std::map<std::string, Source> extraScenes_;
    std::map<std::string, Source> extraTemplates_;
    std::map<std::string, TemplateRef> templates_;
    std::vector<std::string> loadingTemplates_;  // to catch a template that contains itself
};

}  // namespace platform
