#pragma once
// What the game takes from a received remote configuration into the saved values.
#include <map>
#include <string>

namespace decant {

class RemoteConfig {
  public:
    // Copies the remote values "config_mode" and "level_data" ("<version>|<url>") into the store.
    // A value that does not parse is logged and changes nothing.
    static void Apply(const std::map<std::string, std::string>& values);
};

}  // namespace decant
