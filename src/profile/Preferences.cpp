#include "profile/Preferences.h"

#include "engine/services.h"
#include "level_play/Manager.h"
#include "store/store.h"

std::shared_ptr<Preferences> Preferences::_instance;

namespace {

// The ownership flag's key names the bus the profile stands for at this moment.
std::string BusLockedKey() {
    return "BusLocked" + std::to_string(Manager::BusNo);
}

}  // namespace

std::shared_ptr<Preferences> Preferences::Instance() {
    _instance = std::shared_ptr<Preferences>(new Preferences());
    _instance->Load();
    return _instance;
}

void Preferences::ForgetInstance() {
    _instance.reset();
}

const std::vector<Preferences::Property>& Preferences::Properties() {
    static const std::vector<Property> properties = {
        {"Level", &Preferences::Level, &Preferences::Level},
        {"LevelUnlock", &Preferences::LevelUnlock, &Preferences::LevelUnlock},
        {"ParkingLevelUnlock", &Preferences::ParkingLevelUnlock, &Preferences::ParkingLevelUnlock},
        {"SchoolLevelUnlock", &Preferences::SchoolLevelUnlock, &Preferences::SchoolLevelUnlock},
        {"HurdleLevelUnlock", &Preferences::HurdleLevelUnlock, &Preferences::HurdleLevelUnlock},
        {"Cash", &Preferences::Cash, &Preferences::Cash},
        {"RateUs", &Preferences::RateUs, &Preferences::RateUs},
        {"Control", &Preferences::Control, &Preferences::Control},
        {"Coins", &Preferences::Coins, &Preferences::Coins},
        {"RemoveAds", &Preferences::RemoveAds, &Preferences::RemoveAds},
        {"InappPrefs", &Preferences::InappPrefs, &Preferences::InappPrefs},
        {"CurrentBus", &Preferences::CurrentBus, &Preferences::CurrentBus},
        {"BoughtThingsIndex", &Preferences::BoughtThingsIndex, &Preferences::BoughtThingsIndex},
        {"BusLocked", &Preferences::BusLocked, &Preferences::BusLocked},
        {"UnlockAll", &Preferences::UnlockAll, &Preferences::UnlockAll},
        {"Instruction", &Preferences::Instruction, &Preferences::Instruction},
    };
    return properties;
}

const Preferences::Property* Preferences::FindProperty(std::string_view name) {
    for (const Property& property : Properties())
        if (name == property.name) return &property;
    return nullptr;
}

void Preferences::Level(int value) {
    _level = value;
    Save();
}
void Preferences::LevelUnlock(int value) {
    _levelUnlock = value;
    Save();
}
void Preferences::ParkingLevelUnlock(int value) {
    _parkinglevelUnlock = value;
    Save();
}
void Preferences::SchoolLevelUnlock(int value) {
    _SchoollevelUnlock = value;
    Save();
}
void Preferences::HurdleLevelUnlock(int value) {
    _hurdlelevelUnlock = value;
    Save();
}
void Preferences::Cash(int value) {
    _cash = value;
    Save();
}
void Preferences::RateUs(int value) {
    _rateUs = value;
    Save();
}
void Preferences::Control(int value) {
    _control = value;
    Save();
}
void Preferences::Coins(int value) {
    _coins = value;
    Save();
}
void Preferences::RemoveAds(int value) {
    _removeads = value;
    Save();
}
void Preferences::InappPrefs(int value) {
    _inapp = value;
    Save();
}
void Preferences::CurrentBus(int value) {
    _currentBus = value;
    Save();
}
void Preferences::BoughtThingsIndex(int value) {
    _BoughtThingsIndex = value;
    Save();
}
void Preferences::BusLocked(int value) {
    _BusLocked = value;
    Save();
}
void Preferences::UnlockAll(int value) {
    _UnlockAll = value;
    Save();
}
void Preferences::Instruction(int value) {
    _Instructions = value;
    Save();
}

void Preferences::Reset() {
    platform::KeyValueStore& store = platform::CurrentStore();
    store.DeleteAll();
    store.Flush();
    Load();
}

void Preferences::Load() {
    const platform::KeyValueStore& store = platform::CurrentStore();
    _level = store.GetInt("level", 1);
    _Instructions = store.GetInt("_Instructions", 0);
    _levelUnlock = store.GetInt("levelUnlock", 1);
    _parkinglevelUnlock = store.GetInt("ParkingLevelUnlock", 1);
    _hurdlelevelUnlock = store.GetInt("HurdlelevelUnlock", 1);
    _SchoollevelUnlock = store.GetInt("SchoollevelUnlock", 1);
    _cash = store.GetInt("cash", 0);
    _rateUs = store.GetInt("rateUs", 1);
    _control = store.GetInt("control", 1);
    _coins = store.GetInt("coins", 0);
    _removeads = store.GetInt("removeads", 0);
    _inapp = store.GetInt("inapp", 0);
    _currentBus = store.GetInt("currentBus", 0);
    _BoughtThingsIndex = store.GetInt("BoughtThingsIndex", 0);
    _BusLocked = store.GetInt(BusLockedKey(), 0);
    _UnlockAll = store.GetInt("unlockall", 0);
}

void Preferences::Save() {
    platform::KeyValueStore& store = platform::CurrentStore();
    store.SetInt("level", _level);
    store.SetInt("levelUnlock", _levelUnlock);
    store.SetInt("ParkingLevelUnlock", _parkinglevelUnlock);
    store.SetInt("SchoollevelUnlock", _SchoollevelUnlock);
    store.SetInt("HurdlelevelUnlock", _hurdlelevelUnlock);
    store.SetInt("cash", _cash);
    store.SetInt("rateUs", _rateUs);
    store.SetInt("control", _control);
    store.SetInt("coins", _coins);
    store.SetInt("removeads", _removeads);
    store.SetInt("inapp", _inapp);
    store.SetInt("currentBus", _currentBus);
    store.SetInt("BoughtThingsIndex", _BoughtThingsIndex);
    store.SetInt(BusLockedKey(), _BusLocked);
    store.SetInt("unlockall", _UnlockAll);
    store.SetInt("_Instructions", _Instructions);
    store.Flush();
}
