/*
 * Turns Settings into JSON and back, and moves that JSON to and from disk. On load, Parse checks
 * the format and version first, then lays the file's values over a Settings that begins with the
 * defaults. The first problem throws, so a partly filled Settings never gets out and LoadSettings
 * logs one line and returns plain defaults. On save, ToJson writes actions, keys and buttons by
 * name, so the file does not depend on their numeric values.
 */
#include "input/settings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "base/log.h"
#include "store/store.h"

namespace input {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "citybus settings";
constexpr int kVersion = 1;

// Why a file is not ours, thrown while reading it and caught once.
struct NotOurs {
    std::string why;
};

// The type must match exactly: a version written as 1.0 or -1 is not number_unsigned and is
// refused. The result refers into object, which must outlive it.
const json& Member(const json& object, const char* name, json::value_t type, const char* what) {
    const auto it = object.find(name);
    if (it == object.end() || it->type() != type)
        throw NotOurs{std::string("\"") + name + "\" is not " + what};
    return *it;
}

// Each named action's list of names, read by name_to_value (which returns false for an unknown
// name); actions the file leaves out keep their defaults.
template <typename T, typename F>
void ReadLists(const json& lists, const char* what, std::array<std::vector<T>, kActionCount>& into,
               F name_to_value) {
    for (const auto& [name, list] : lists.items()) {
        const std::optional<Action> action = ActionNamed(name);
        if (!action) throw NotOurs{"no action \"" + name + "\""};
        if (!list.is_array())
            throw NotOurs{"the " + std::string(what) + " of \"" + name + "\" are not a list"};
        // Collected apart and then moved in, so the file's list replaces the action's defaults
        // instead of adding to them. An empty list therefore leaves the action with no binding.
        std::vector<T> values;
        for (const json& entry : list) {
            T value{};
            if (!entry.is_string() || !name_to_value(entry.get<std::string>(), value))
                throw NotOurs{"\"" + name + "\" names no " + what + " " + entry.dump()};
            values.push_back(value);
        }
        into[static_cast<int>(*action)] = std::move(values);
    }
}

Settings Parse(std::istream& in) {
    json file;
    try {
        // Only syntax errors are reworded here. A number too large for a double, such as 1e999,
        // raises another json exception, which LoadSettings catches.
        file = json::parse(in);
    } catch (const json::parse_error& e) {
        throw NotOurs{std::string("not JSON (") + e.what() + ")"};
    }
    if (!file.is_object()) throw NotOurs{"not a settings object"};
    const auto format = file.find("format");
    if (format == file.end() || *format != kFormat) throw NotOurs{"not citybus's settings"};
    if (Member(file, "version", json::value_t::number_unsigned, "a version") != kVersion)
        throw NotOurs{"a version this game does not know"};

    Settings settings;
    if (file.contains("masterVolume")) {
        const json& volume = file["masterVolume"];
        // is_number comes first because get<double> throws on a string or a list. Both ends of the
        // range are accepted, and so is a whole number such as 1.
        if (!volume.is_number() || volume.get<double>() < 0 || volume.get<double>() > 1)
            throw NotOurs{"\"masterVolume\" is not a number from 0 to 1"};
        settings.masterVolume = volume.get<float>();
    }
    if (file.contains("muted"))
        settings.muted = Member(file, "muted", json::value_t::boolean, "true or false");
    if (file.contains("keys"))
        ReadLists(Member(file, "keys", json::value_t::object, "an object"), "key", settings.bindings.keys,
                  [](const std::string& name, SDL_Scancode& key) {
                      key = SDL_GetScancodeFromName(name.c_str());
                      return key != SDL_SCANCODE_UNKNOWN;
                  });
    if (file.contains("controller"))
        ReadLists(Member(file, "controller", json::value_t::object, "an object"), "controller button",
                  settings.bindings.buttons, [](const std::string& name, SDL_GameControllerButton& button) {
                      button = SDL_GameControllerGetButtonFromString(name.c_str());
                      return button != SDL_CONTROLLER_BUTTON_INVALID;
                  });
    return settings;
}

json ToJson(const Settings& settings) {
    json keys = json::object(), buttons = json::object();
    for (const ActionInfo& info : Actions()) {
        // An action without keys is still written, as an empty list: were it left out, the next
        // load would give it its default keys again.
        json& key_list = keys[std::string(info.name)] = json::array();
        for (const SDL_Scancode key : settings.bindings.keys[static_cast<int>(info.action)])
            key_list.push_back(SDL_GetScancodeName(key));
        json& button_list = buttons[std::string(info.name)] = json::array();
        // SDL gives null for a button it has no name for; such a button is skipped.
        for (const SDL_GameControllerButton button : settings.bindings.buttons[static_cast<int>(info.action)])
            if (const char* name = SDL_GameControllerGetStringForButton(button)) button_list.push_back(name);
    }
    // Each inner pair starts with a string, which makes nlohmann build an object here and not an
    // array of pairs.
    return {{"format", kFormat},       {"version", kVersion}, {"masterVolume", settings.masterVolume},
            {"muted", settings.muted}, {"keys", keys},        {"controller", buttons}};
}

}  // namespace

Bindings Bindings::Defaults() {
    Bindings bindings;
    for (const ActionInfo& info : Actions()) {
        bindings.KeysOf(info.action) = info.keys;
        bindings.ButtonsOf(info.action) = info.buttons;
    }
    return bindings;
}

std::filesystem::path DefaultSettingsPath() {
    return platform::DefaultStorePath().parent_path() / "settings.json";
}

Settings LoadSettings(const std::filesystem::path& file, platform::Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        // A file that does not exist, as on a first run, is no problem and is not logged. The
        // error_code overload keeps exists from throwing.
        if (std::filesystem::exists(file, error))
            log.Write("settings: " + file.string() + " cannot be read; playing with the default settings");
        return {};
    }
    try {
        return Parse(in);
    } catch (const NotOurs& not_ours) {
        log.Write("settings: " + file.string() + ": " + not_ours.why + "; playing with the default settings");
    } catch (const json::exception& e) {
        log.Write("settings: " + file.string() + ": " + e.what() + "; playing with the default settings");
    }
    return {};
}

platform::Status SaveSettings(const Settings& settings, const std::filesystem::path& file) {
    std::error_code error;
    // A failure here is not checked: without the folder the stream below cannot open, and that is
    // reported.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    // Appended to the whole name, settings.json giving settings.json.new, in the same folder so
    // that the rename stays within one file system.
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << ToJson(settings).dump(2) << '\n';
        // Buffered bytes may fail only when they reach the disk, so they are pushed out before the
        // stream's state is tested. The closing brace then closes the file, since Windows may
        // refuse to rename an open one.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, error);
            return platform::Status::Fail("settings: cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // This overwrites error, so the branch must already have been chosen by then.
        std::filesystem::remove(temporary, error);
        return platform::Status::Fail("settings: cannot replace " + file.string());
    }
    return {};
}

}  // namespace input
