#pragma once
// The scene data: scenes (assets/scenes/NAME.json) and templates (assets/templates/NAME.json),
// listed by name and read into scene objects. The format is described in docs/scene-format.md.
//
// A scene that breaks the format (unknown component type or field, a value of the wrong kind, a
// reference to nothing) does not load; the error names the file, the object path and the field.
//
// Each file is read and parsed once per process, by whichever engine loads it first, and its
// folder listed once per engine; a file changed on disk while the game runs (its time or size) is
// read again at its next load.

#include <cstdint>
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

    // Read a scene's objects, not yet adopted into the engine. Whatever goes wrong comes back as
    // the error; nothing is thrown.
    Result<std::vector<std::shared_ptr<SceneObject>>> Build(const std::string& name);
    // A template by name, read once per run.
    Result<TemplateRef> Template(const std::string& name);

private:
    struct Source {
        std::string file;  // for error lines
        nlohmann::json data;
    };
    using SourcePtr = std::shared_ptr<const Source>;
    // A folder's file names, listed when first needed and again only for a name not in the list.
    struct Folder {
        explicit Folder(std::string folder) : name(std::move(folder)) {}
        std::string name;
        bool listed = false;
        std::vector<std::string> names;
    };
    // A file as last read, read again only when its time or size on disk has changed.
    struct FileRead {
        std::filesystem::file_time_type time;
        std::uintmax_t size;
        Result<SourcePtr> source;
    };

    void List(Folder& folder) const;
    // Whether the folder has a file of that name.
    bool Listed(Folder& folder, const std::string& name) const;
    // A scene or template by name: one added from text, or a file of the folder.
    Result<SourcePtr> ReadSource(const std::map<std::string, SourcePtr>& added, Folder& folder,
                                 const std::string& name, const std::string& missing);
    Result<SourcePtr> ReadFileSource(const std::filesystem::path& path, const std::string& shown);
    // A file's objects; BuildObjects turns whatever ReadObjects throws into the error.
    Result<std::vector<std::shared_ptr<SceneObject>>> BuildObjects(const Source& source);
    Result<std::vector<std::shared_ptr<SceneObject>>> ReadObjects(const Source& source);
    struct Reading;
    // One object and its children, linked under parent; nullptr with reading's error set on failure.
    std::shared_ptr<SceneObject> ReadObject(const nlohmann::json& j, SceneObject* parent, Reading& reading);

    Engine& engine_;
    std::filesystem::path assets_;
    mutable Folder scenes_{"scenes"};
    mutable Folder templateFiles_{"templates"};
    // Every file as read by any engine of the process: shared, since the test programs run hundreds
    // of engines over the same scenes, and kept until the process ends.
    struct Files;
    static Files& files();
    std::map<std::string, SourcePtr> extraScenes_;
    std::map<std::string, SourcePtr> extraTemplates_;
    std::map<std::string, TemplateRef> templates_;
    std::vector<std::string> loadingTemplates_;  // to catch a template that contains itself
};

}  // namespace platform
