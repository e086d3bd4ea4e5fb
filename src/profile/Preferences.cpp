#include "profile/Preferences.h"

#include <string>

#include "engine/engine.h"
#include "engine/services.h"
#include "level_play/Manager.h"
#include "profile/RewardedManager.h"
#include "store/store.h"

std::shared_ptr<Preferences> Preferences::_instance;
bool Preferences::_saveFailing = false;

namespace {

// Whether a key is stored once, or once per bus under its key followed by the bus number.
enum class KeyScope { Single, PerBus };

struct StoredKey {
    const char* key;
    int firstRun;
    std::size_t loadPlace;
    KeyScope scope;
};

constexpr StoredKey kKeys[] = {
#define PREFERENCE(property, key, first_run, load_place, scope) {key, first_run, load_place, KeyScope::scope},
#include "profile/preference_keys.def"
#undef PREFERENCE
};
constexpr std::size_t kCount = std::size(kKeys);

// The slots in the order they are read: the inverse of the table's load places.
constexpr std::array<std::size_t, kCount> LoadOrder() {
    std::array<std::size_t, kCount> order{};
    std::array<bool, kCount> placed{};
    for (std::size_t slot = 0; slot < kCount; ++slot) {
        const std::size_t place = kKeys[slot].loadPlace;
        // Out of range or taken twice does not compile: the load places must number every row once.
        if (place >= kCount || placed[place]) throw "each load place must be given to exactly one key";
        placed[place] = true;
        order[place] = slot;
    }
    return order;
}
constexpr std::array<std::size_t, kCount> kLoadOrder = LoadOrder();

// The key a row is stored under at this moment: a per-bus key names the bus the profile stands for.
std::string StoreKey(const StoredKey& row) {
    if (row.scope == KeyScope::PerBus) return row.key + std::to_string(Manager::BusNo);
    return row.key;
}

}  // namespace

std::shared_ptr<Preferences> Preferences::Instance() {
    _instance = std::shared_ptr<Preferences>(new Preferences());
    _instance->Load();
    return _instance;
}

void Preferences::ForgetInstance() {
    _instance.reset();
    _saveFailing = false;
}

const std::vector<Preferences::Property>& Preferences::Properties() {
    static const std::vector<Property> properties = {
#define PREFERENCE(property, key, first_run, load_place, scope) \
    {#property, &Preferences::property, &Preferences::property},
#include "profile/preference_keys.def"
#undef PREFERENCE
    };
    return properties;
}

const Preferences::Property* Preferences::FindProperty(std::string_view name) {
    for (const Property& property : Properties())
        if (name == property.name) return &property;
    return nullptr;
}

void Preferences::Set(Slot slot, int value) {
    values_[static_cast<std::size_t>(slot)] = value;
    Save();
}

void Preferences::Reset() {
    platform::KeyValueStore& store = platform::CurrentStore();
    store.DeleteAll();
    store.Flush();
    ReportSave(store);
    Load();
}

void Preferences::Load() {
    const platform::KeyValueStore& store = platform::CurrentStore();
    for (const std::size_t slot : kLoadOrder)
        values_[slot] = store.GetInt(StoreKey(kKeys[slot]), kKeys[slot].firstRun);
}

void Preferences::Save() {
    platform::KeyValueStore& store = platform::CurrentStore();
    for (std::size_t slot = 0; slot < kCount; ++slot) store.SetInt(StoreKey(kKeys[slot]), values_[slot]);
    store.Flush();
    ReportSave(store);
}

void Preferences::ReportSave(const platform::KeyValueStore& store) {
    const bool failed = store.LastFlushFailed();
    const bool tell = failed && !_saveFailing;
    _saveFailing = failed;
    if (!tell) return;
    if (platform::HasCurrentEngine()) platform::CurrentEngine().log().Write(kSaveFailedAlert);
    // The banner is the screen's; a screen without a working one still has the log line. A broken
    // banner is logged by the guard and never stops the save's caller.
    if (RewardedManager* keeper = RewardedManager::Instance.get())
        keeper->engine().Guard(keeper, "save report", [keeper] { keeper->ShowAlert(kSaveFailedAlert); });
}
