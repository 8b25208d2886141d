#pragma once
// Private to the browser backend: the page's localStorage, entries as byte strings.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Storage {
    // Every entry whose key starts with prefix.
    static Storage Read(const std::string& prefix);
    // False when the browser refused (storage full or switched off).
    static bool Set(const std::string& key, const std::string& value);
    static bool Remove(const std::string& key);
    const std::string* Find(const std::string& key) const;
    std::vector<std::pair<std::string, std::string>> entries;
};

}  // namespace engine
