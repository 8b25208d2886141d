#pragma once
// Parts a scene builder hands a component by name: reordering a builder cannot hand it the wrong
// object, and a part the builder left empty is named in the log once, when the parts are set,
// instead of being skipped in silence each time it is used.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

struct PartEntry {
    std::string_view name;
    const void* part;
};

inline constexpr std::string_view kMissingPartLog = "missing part: ";

// A component that takes parts from its scene builder. The builder's SetParts calls count; a
// component built without them is named by ReportUnsetParts once the scene is built.
class PartsUser {
  public:
    virtual ~PartsUser() = default;
    virtual std::string_view PartsOwner() const = 0;
    // How many SetParts calls the builder owes (one per Parts struct the component has).
    virtual int PartsExpected() const { return 1; }
    bool PartsComplete() const { return partsGiven_ >= PartsExpected(); }

  protected:
    void PartsGiven() { ++partsGiven_; }

  private:
    int partsGiven_ = 0;
};

// One line per empty part ("missing part: BgController.icon"); true when every part is set.
inline bool CheckParts(std::string_view component, std::initializer_list<PartEntry> parts) {
    bool all = true;
    for (const PartEntry& p : parts) {
        if (p.part) continue;
        all = false;
        Log::Error(std::string(kMissingPartLog) + std::string(component) + "." + std::string(p.name) +
                   " (the scene builder left it empty)");
    }
    return all;
}

// A list of like parts (the chests of a room): an empty list or an empty entry is named once and
// the empty entries dropped, so the component can walk the list without checks.
template <class T>
bool CheckPartList(std::string_view component, std::string_view name, std::vector<T*>& list) {
    const std::string what = std::string(component) + "." + std::string(name);
    if (list.empty()) {
        Log::Error(std::string(kMissingPartLog) + what + " (the scene builder gave none)");
        return false;
    }
    bool all = true;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]) continue;
        all = false;
        Log::Error(std::string(kMissingPartLog) + what + "[" + std::to_string(i) +
                   "] (the scene builder left it empty)");
    }
    std::erase(list, nullptr);
    return all;
}

// Parts addressed by index (item i, marker i): one per slot. A wrong count or an empty slot is
// named once; the slots stay where they are, so the component checks each before use.
template <class T>
bool CheckPartSlots(std::string_view component, std::string_view name, const std::vector<T*>& slots,
                    size_t count) {
    const std::string what = std::string(component) + "." + std::string(name);
    if (slots.size() != count) {
        Log::Error(std::string(kMissingPartLog) + what + " (the scene builder gave " +
                   std::to_string(slots.size()) + " of " + std::to_string(count) + ")");
        return false;
    }
    bool all = true;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]) continue;
        all = false;
        Log::Error(std::string(kMissingPartLog) + what + "[" + std::to_string(i) +
                   "] (the scene builder left it empty)");
    }
    return all;
}

// Once a scene is built: one line for each component whose builder set none (or not all) of its
// parts. Returns how many there were.
inline int ReportUnsetParts(const Scene& scene) {
    int n = 0;
    for (PartsUser* u : scene.FindAll<PartsUser>(IncludeInactive::Yes)) {
        if (u->PartsComplete()) continue;
        ++n;
        Log::Error(std::string(kMissingPartLog) + std::string(u->PartsOwner()) +
                   " (its scene builder set no parts)");
    }
    return n;
}

}  // namespace engine
