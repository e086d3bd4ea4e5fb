#pragma once
// The player's profile: a typed view of sixteen int keys of the key-value store. Obtaining it loads
// all of them; setting any property stores all sixteen and flushes. Nothing is kept between
// accesses except what is in the store, so every use goes through Instance() and is done at once.
// The keys, their properties and first-run values are the rows of profile/preference_keys.def.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class KeyValueStore;
}

class Preferences {
    // The table's rows by number, in the order of the table.
    enum class Slot : std::size_t {
#define PREFERENCE(property, key, first_run, load_place, scope) property,
#include "profile/preference_keys.def"
#undef PREFERENCE
        Count
    };

public:
    // A property by name, for scripts and tools that read or set the profile.
    struct Property {
        const char* name;
        int (Preferences::*read)() const;
        void (Preferences::*write)(int);
    };

    // A profile freshly loaded from the store; every call makes a new one and keeps it as the last.
    static std::shared_ptr<Preferences> Instance();
    // Drops the profile kept from the last Instance(), and the memory of a failed save already told
    // to the player, as at the start of a new run.
    static void ForgetInstance();

    // The one line on screen (and in the game's log) when the profile cannot be saved; said once
    // for each run of failed saves, while the store keeps the changes and tries again.
    static constexpr const char* kSaveFailedAlert =
        "Your progress could not be saved. The game will keep trying.";

    // The sixteen properties, in the order of the profile's table.
    static const std::vector<Property>& Properties();
    // The property of exactly that name, or nullptr.
    static const Property* FindProperty(std::string_view name);

    // One getter and one setter per row of the table, named after its property (Cash() and
    // Cash(int), ...). The getter reads the value loaded with this profile; the setter stores all
    // sixteen values of this profile and flushes.
#define PREFERENCE(property, key, first_run, load_place, scope)   \
    int property() const {                                        \
        return values_[static_cast<std::size_t>(Slot::property)]; \
    }                                                             \
    void property(int value) {                                    \
        Set(Slot::property, value);                               \
    }
#include "profile/preference_keys.def"
#undef PREFERENCE

    // Deletes every key of the store (everyone's, not only the profile's), flushes, and reloads,
    // so this profile holds the first-run values.
    void Reset();

private:
    Preferences() = default;

    void Set(Slot slot, int value);
    // Reads all sixteen keys in the table's load order, each defaulting to its first-run value.
    void Load();
    // Stores all sixteen values under their keys in the table's order, then flushes.
    void Save();
    // Tells the player when the flush just made failed, once for a run of failures.
    static void ReportSave(const platform::KeyValueStore& store);

    // The values loaded when this profile was obtained, by slot.
    std::array<int, static_cast<std::size_t>(Slot::Count)> values_{};

    // The profile obtained last.
    static std::shared_ptr<Preferences> _instance;
    // The player has been told that saves fail, and none has succeeded since.
    static bool _saveFailing;
};
