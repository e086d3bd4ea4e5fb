#pragma once
// The player's profile: a typed view of sixteen int keys of the key-value store. Obtaining it loads
// all of them; setting any property stores all sixteen and flushes. Nothing is kept between
// accesses except what is in the store, so every use goes through Instance() and is done at once.

#include <memory>
#include <string_view>
#include <vector>

class Preferences {
    // The values loaded when this profile was obtained, in the order of the stored profile.
    int _level = 0;               // "level": selected level, a zero-based index into the level tables
    int _levelUnlock = 0;         // "levelUnlock": unlocked career levels, also shown for open world
    int _parkinglevelUnlock = 0;  // "ParkingLevelUnlock": unlocked parking levels
    int _hurdlelevelUnlock = 0;   // "HurdlelevelUnlock": unlocked hurdle levels
    int _SchoollevelUnlock = 0;   // "SchoollevelUnlock": unlocked free-mode levels
    int _cash = 0;                // "cash": the coin balance shown everywhere as coins
    int _rateUs = 0;              // "rateUs": stored only
    int _coins = 0;               // "coins": stored only
    int _control = 0;             // "control": stored only
    int _removeads = 0;           // "removeads": 1 = advertisements removed
    int _inapp = 0;               // "inapp": stored only
    int _currentBus = 0;          // "currentBus": the bus last shown in the garage
    int _BoughtThingsIndex = 0;   // "BoughtThingsIndex": stored only
    int _BusLocked = 0;           // "BusLocked" + Manager::BusNo: 1 = that bus is owned
    int _UnlockAll = 0;           // "unlockall": 1 = everything unlocked
    int _Instructions = 0;        // "_Instructions": 1 = the mode-selection instructions were seen

    // The profile obtained last.
    static std::shared_ptr<Preferences> _instance;

public:
    // A property by name, for scripts and tools that read or set the profile.
    struct Property {
        const char* name;
        int (Preferences::*read)() const;
        void (Preferences::*write)(int);
    };

    // A profile freshly loaded from the store; every call makes a new one and keeps it as the last.
    static std::shared_ptr<Preferences> Instance();
    // Drops the profile kept from the last Instance(), as at the start of a new run.
    static void ForgetInstance();

    // The sixteen properties, in the order of the profile's table.
    static const std::vector<Property>& Properties();
    // The property of exactly that name, or nullptr.
    static const Property* FindProperty(std::string_view name);

    // Each property reads the value loaded with this profile; setting it stores all sixteen values
    // of this profile and flushes.

    // Selected level, zero-based; 1 on a first run.
    int Level() const { return _level; }
    void Level(int value);
    // Unlocked career levels (also shown for open-world mode), counted from 1.
    int LevelUnlock() const { return _levelUnlock; }
    void LevelUnlock(int value);
    // Unlocked parking levels, counted from 1.
    int ParkingLevelUnlock() const { return _parkinglevelUnlock; }
    void ParkingLevelUnlock(int value);
    // Unlocked free-mode levels, counted from 1.
    int SchoolLevelUnlock() const { return _SchoollevelUnlock; }
    void SchoolLevelUnlock(int value);
    // Unlocked hurdle levels, counted from 1.
    int HurdleLevelUnlock() const { return _hurdlelevelUnlock; }
    void HurdleLevelUnlock(int value);
    // The coin balance; 0 on a first run, never clamped.
    int Cash() const { return _cash; }
    void Cash(int value);
    // Stored only; 1 on a first run.
    int RateUs() const { return _rateUs; }
    void RateUs(int value);
    // Stored only; 1 on a first run.
    int Control() const { return _control; }
    void Control(int value);
    // Stored only.
    int Coins() const { return _coins; }
    void Coins(int value);
    // 1 = advertisements removed; 0 = shown.
    int RemoveAds() const { return _removeads; }
    void RemoveAds(int value);
    // Stored only.
    int InappPrefs() const { return _inapp; }
    void InappPrefs(int value);
    // The bus last shown in the garage.
    int CurrentBus() const { return _currentBus; }
    void CurrentBus(int value);
    // Stored only.
    int BoughtThingsIndex() const { return _BoughtThingsIndex; }
    void BoughtThingsIndex(int value);
    // Ownership flag of bus Manager::BusNo as it was at the load; setting it stores under the key of
    // Manager::BusNo as it is now. 1 = owned, anything else = still to be bought.
    int BusLocked() const { return _BusLocked; }
    void BusLocked(int value);
    // 1 = everything unlocked; the special offer is no longer shown.
    int UnlockAll() const { return _UnlockAll; }
    void UnlockAll(int value);
    // 1 = a game mode has been chosen once; the mode-selection instructions are no longer shown.
    int Instruction() const { return _Instructions; }
    void Instruction(int value);

    // Deletes every key of the store (everyone's, not only the profile's), flushes, and reloads,
    // so this profile holds the first-run values.
    void Reset();

private:
    Preferences() = default;

    // Reads all sixteen keys, each defaulting to its first-run value.
    void Load();
    // Stores all sixteen fields under their keys, then flushes.
    void Save();
};
