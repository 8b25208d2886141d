#include "shell/load_level.h"

#include <filesystem>
#include <memory>
#include <string>

#include "platform/http.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "save/prefs_utils.h"
#include "backend/main_thread_dispatcher.h"
#include "shell/level_pack.h"

namespace decant {
namespace {
constexpr double kDownloadSeconds = 60.0;

struct Answer {
    bool done = false;
    engine::HttpResponse response;
};
}  // namespace

void LoadLevel::Start() {
    if (PrefsUtils::VersionLevel() > PrefsUtils::CurrentVersionLevel())
        engine::StartCoroutine(*this, OnLoadLevel());
}

engine::Routine LoadLevel::OnLoadLevel() {
    const int version = PrefsUtils::VersionLevel();
    auto answer = std::make_shared<Answer>();
    downloading_ = true;
    engine::Log::Info("level pack: downloading version " + std::to_string(version));
    engine::HttpRequest request;
    request.url = PrefsUtils::LevelUrl();
    request.timeoutSeconds = kDownloadSeconds;
    engine::Http::Send(std::move(request), [answer](engine::HttpResponse r) {
        MainThreadDispatcher::Enqueue([answer, r = std::move(r)]() mutable {
            answer->response = std::move(r);
            answer->done = true;
        });
    });
    // A named awaiter holding a plain pointer: GCC 12 may destroy a co_await operand's temporaries
    // twice, which would drop a captured shared_ptr's count under the frame's own copy.
    auto arrived = engine::WaitUntil([a = answer.get()] { return a->done; });
    co_await arrived;
    downloading_ = false;
    const engine::HttpResponse& r = answer->response;
    if (!r.Ok()) {
        engine::Log::Warning("level pack: download failed (" + r.error + "); tried again at the next start");
        co_return;
    }
    if (InstallPack(r.body, version)) PrefsUtils::CurrentVersionLevel(version);
}

bool LoadLevel::InstallPack(std::string_view text, int version) {
    const int a = version % 2 != 0 ? 1 : 2;
    const std::filesystem::path folder =
        std::filesystem::path(engine::Resources::persistentDataPath()) / ("Level_" + std::to_string(a));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("level pack: cannot create " + folder.string() + ": " + ec.message());
        return false;
    }
    LevelPack pack = ParseLevelPack(text);
    for (const std::string& why : pack.skipped) engine::Log::Warning("level pack: skipped " + why);
    bool allWritten = true;
    for (const LevelPackFile& f : pack.files) {
        if (!engine::file::WriteAllText(folder / (f.name + ".txt"), f.text)) {
            engine::Log::Error("level pack: could not write " + f.name);
            allWritten = false;
        }
    }
    engine::Log::Info("level pack: version " + std::to_string(version) + " installed " +
                      std::to_string(pack.files.size()) + " levels into Level_" + std::to_string(a) +
                      ", skipped " + std::to_string(pack.skipped.size()) + " lines");
    return allWritten;
}

}  // namespace decant
