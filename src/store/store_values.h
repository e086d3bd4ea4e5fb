#pragma once
// The values a key-value store holds in memory, and how a read of the wrong kind falls back; shared
// by the memory store and the file store so the two read alike.

#include <map>
#include <string>
#include <variant>

namespace platform {

using StoredValue = std::variant<int, std::string>;
using StoredValues = std::map<std::string, StoredValue>;

// The value under key if it is of kind T, else fallback.
template <typename T>
T ReadStored(const StoredValues& values, const std::string& key, const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

}  // namespace platform
