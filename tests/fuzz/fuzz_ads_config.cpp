// libFuzzer target: whatever the remote "cf_" strings hold, the ad configuration reads them without
// crashing, and what it keeps is what its rules promise (intervals with start < end, only numbers).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/ads_config.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        return true;
    }();
    (void)once;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)decant::ParseStepString(text);
    for (const auto& e : decant::ParseIntervalString(text))
        if (e.startlevel >= e.endLevel) __builtin_trap();
    // The same text under each string key, read the way the facade reads it at creation.
    const std::string value(text);
    for (const char* key :
         {"cf_step_banner", "cf_step_full", "cf_step_gift", "cf_fullNumover", "cf_step_native"})
        engine::Prefs::SetString(key, value);
    const decant::ObjectAdsCf cf = decant::ObjectAdsCf::Read();
    for (int level : {-1, 0, 1, 50, 2147483647}) (void)cf.ChancesFor(level);
    return 0;
}
