// libFuzzer target: whatever a received remote configuration holds, reading and applying it never
// crashes, and a refusal always says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "backend/remote_config.h"
#include "platform/analytics_sdk.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "save/prefs_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Log::SetEcho(engine::Log::Echo::Silent);
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        return true;
    }();
    (void)once;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = engine::ParseRemoteConfig(text, error);
    if (!values) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    decant::RemoteConfig::Apply(*values);
    return 0;
}
