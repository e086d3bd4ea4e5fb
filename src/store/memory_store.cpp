#include <string>

#include "store/store.h"
#include "store/store_values.h"

namespace platform {

namespace {

// Keeps every value in a map; a flush has nowhere to write, so it only marks the changes as done.
class MemoryStore final : public KeyValueStore {
public:
    int GetInt(const std::string& key, int fallback) const override {
        return ReadStored(values_, key, fallback);
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return ReadStored(values_, key, fallback);
    }
    bool HasKey(const std::string& key) const override { return values_.count(key) != 0; }

    void SetInt(const std::string& key, int value) override { values_[key] = value; }
    void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    void Flush() override {}

private:
    StoredValues values_;
};

}  // namespace

std::unique_ptr<KeyValueStore> MakeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

}  // namespace platform
