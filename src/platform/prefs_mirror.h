#pragma once
// Private to the preference stores: the typed in-memory map that serves every read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "platform/prefs.h"

namespace engine {

using PrefValue = std::variant<int32_t, float, std::string>;

class PrefMirror {
  public:
    bool Has(std::string_view key) const { return map_.find(key) != map_.end(); }

    // The stored value if it has type T, else def: a type mismatch reads as absent.
    template <class T>
    T Get(std::string_view key, T def) const {
        auto it = map_.find(key);
        if (it == map_.end()) return def;
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : def;
    }

    // Strings are copied out; the default is only built when the key holds no string.
    std::string GetString(std::string_view key, std::string_view def) const {
        const PrefValue* v = Find(key);
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : std::string(def);
    }

    const PrefValue* Find(std::string_view key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }

    void Put(std::string_view key, PrefValue v) {
        auto it = map_.find(key);
        if (it == map_.end())
            map_.emplace(std::string(key), std::move(v));
        else
            it->second = std::move(v);
    }

    void Erase(std::string_view key) {
        auto it = map_.find(key);
        if (it != map_.end()) map_.erase(it);
    }

    size_t Size() const { return map_.size(); }

  private:
    // Transparent hash: lookups by string_view build no std::string.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>> map_;
};

// A store whose reads all come from its mirror; the subclass saves what is written.
class MirroredPrefStore : public PrefStore {
  public:
    bool HasKey(std::string_view key) const final { return mirror_.Has(key); }
    int32_t GetInt(std::string_view key, int32_t def) const final { return mirror_.Get(key, def); }
    float GetFloat(std::string_view key, float def) const final { return mirror_.Get(key, def); }
    std::string GetString(std::string_view key, std::string_view def) const final {
        return mirror_.GetString(key, def);
    }

  protected:
    MirroredPrefStore() = default;
    explicit MirroredPrefStore(PrefMirror mirror) : mirror_(std::move(mirror)) {}
    PrefMirror mirror_;
};

// A memory store that starts with the given values.
std::unique_ptr<PrefStore> MakeMemoryPrefStore(PrefMirror mirror);

}  // namespace engine
