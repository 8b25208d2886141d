/*
 * Fetches a newer level pack and installs it away from the main thread. Start launches
 * OnLoadLevel, which waits for the answer, moves its body into a Job, lets installer_ run
 * InstallPack on it and stores the version once the result says installed. Answer and Job are held
 * by shared pointers, so they outlast whichever side ends first. The worker holds stop_ by plain
 * address, so it must be joined before this object goes away.
 */
#include "shell/load_level.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/main_thread_dispatcher.h"
#include "platform/file_batch.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/thread_priority.h"
#include "platform/time.h"
#include "puzzle/device_level.h"
#include "save/prefs_utils.h"
#include "shell/level_pack.h"

namespace decant {
namespace {
constexpr double kDownloadSeconds = 60.0;
// A pack of refused lines would flood the log; the count says the rest.
constexpr size_t kSkippedLinesLogged = 20;

// Both written and polled on the main thread, which is why done is a plain bool: the download's
// callback queues the write there instead of making it itself.
struct Answer {
    bool done = false;
    engine::HttpResponse response;
};

// The worker's whole input is filled in before the thread starts, so the worker reads no
// preferences. It writes result before setting done, and the coroutine reads result after the
// join.
struct Job {
    std::string text;
    int version = 0;
    std::string dataFolder;
    rules::RuleSet rules;
    PackInstall result;
    std::atomic<bool> done{false};
};
}  // namespace

LoadLevel::~LoadLevel() {
    StopInstall();
}

void LoadLevel::OnDestroy() {
    StopInstall();
}

// Runs from OnDestroy and again from the destructor; the second time there is nothing left to
// join. The join blocks until the worker has seen the flag or finished. Without it, destroying a
// thread that is still joinable would end the program.
void LoadLevel::StopInstall() {
    stop_ = true;
    if (installer_.joinable()) installer_.join();
}

void LoadLevel::Start() {
    if (PrefsUtils::VersionLevel() > PrefsUtils::CurrentVersionLevel())
        engine::StartCoroutine(*this, OnLoadLevel());
}

engine::Routine LoadLevel::OnLoadLevel() {
    // Read once, because the preference could change during the wait, and the version stored at
    // the end must be the one that was asked for.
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
    engine::HttpResponse& r = answer->response;
    if (!r.Ok()) {
        engine::Log::Warning("level pack: download failed (" + r.error + "); tried again at the next start");
        co_return;
    }

    auto job = std::make_shared<Job>();
    job->text = std::move(r.body);
    // A moved-from string has an unspecified value; clearing it makes it surely empty.
    r.body.clear();
    job->version = version;
    job->dataFolder = engine::Resources::persistentDataPath();
    job->rules = rules::RuleSet{true, PrefsUtils::Mode()};
    installing_ = true;
    stop_ = false;
    // On the real clock the frame must keep its core; under the simulated one the frame waits for
    // the worker, which then should not yield to anything.
    const bool yieldToFrames = !engine::Time::simulated();
    installer_ = std::thread([job, stop = &stop_, yieldToFrames] {
        if (yieldToFrames) engine::LowerThisThreadPriority();
        job->result = InstallPack(job->text, job->version, job->dataFolder, job->rules, stop);
        job->text.clear();
        job->done = true;
    });
    if (engine::Time::simulated()) {
        // Headless runs repeat exactly: the install always ends in the frame after the download.
        co_await engine::NextFrame();
        installer_.join();
    } else {
        // Polling done lets frames go on during the install; the join after it has just the
        // thread's exit to wait for.
        auto installed = engine::WaitUntil([j = job.get()] { return j->done.load(); });
        co_await installed;
        installer_.join();
    }
    installing_ = false;
    if (job->result.installed) {
        PrefsUtils::CurrentVersionLevel(version);
    } else {
        engine::Log::Warning("level pack: version " + std::to_string(version) + " not installed (" +
                             job->result.why + "); tried again at the next start");
    }
}

// Works in a fixed order: check the lines, create the folder, write, commit. A step that fails
// returns with its reason in why and installed still false. With a null stop the work cannot be
// interrupted.
PackInstall LoadLevel::InstallPack(std::string_view text, int version, const std::string& dataFolder,
                                   rules::RuleSet rules, const std::atomic<bool>* stop) {
    PackInstall out;
    const auto began = std::chrono::steady_clock::now();
    auto stopped = [stop] { return stop && stop->load(); };
    const int a = version % 2 != 0 ? 1 : 2;
    const std::string folderName = "Level_" + std::to_string(a);
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / folderName;
    // Each line passes the load's own test, so no file is written that the load would refuse.
    LevelPack pack = ParseLevelPack(text, [&](std::string_view json) -> std::string {
        // After a stop the remaining lines are refused without the costly check, so the parse soon
        // runs out.
        if (stopped()) return "install stopped";
        return CheckDeviceLevel(json, rules).why;
    });
    out.skipped = pack.skipped.size();
    for (size_t i = 0; i < pack.skipped.size() && i < kSkippedLinesLogged; ++i)
        engine::Log::Warning("level pack: skipped " + pack.skipped[i]);
    // With 25 refused lines, 20 are logged with their reasons and one closing line reports 5 more.
    if (pack.skipped.size() > kSkippedLinesLogged)
        engine::Log::Warning("level pack: skipped " +
                             std::to_string(pack.skipped.size() - kSkippedLinesLogged) + " more lines");
    // Comes before the cut test, since a stop also refuses the last line and can so set cut on a
    // whole pack.
    if (stopped()) {
        out.why = "stopped before it ended";
        return out;
    }
    // One cut line turns down the whole pack, even if the lines before it were accepted: levels
    // after the cut would be missing.
    if (pack.cut) {
        out.why = "its last line is cut short";
        return out;
    }
    if (pack.files.empty()) {
        out.why = "no line holds a level that can be played";
        return out;
    }
    std::error_code ec;
    // A folder that already exists is no error; a real failure lands in ec instead of being
    // thrown.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        out.why = "cannot create " + folder.string() + ": " + ec.message();
        return out;
    }
    // Files gather in the batch until Commit, so a stop or a failed write returns with the batch
    // uncommitted.
    engine::file::FileBatch batch;
    for (const LevelPackFile& f : pack.files) {
        if (stopped()) {
            out.why = "stopped before it ended";
            return out;
        }
        if (!batch.Add(folder / (f.name + ".txt"), f.text)) {
            out.why = "could not write " + f.name;
            return out;
        }
    }
    // The stop flag is not looked at from here on: a commit that has begun runs to its end.
    if (!batch.Commit()) {
        out.why = "could not make the files durable in " + folder.string();
        return out;
    }
    out.files = pack.files.size();
    out.installed = true;
    engine::Log::Info("level pack: version " + std::to_string(version) + " installed " +
                      std::to_string(out.files) + " levels into " + folderName + ", skipped " +
                      std::to_string(out.skipped) + " lines in " +
                      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - began)
                                         .count()) +
                      " ms");
    if (a == 1)
        engine::Log::Warning("level pack: version " + std::to_string(version) +
                             " is odd, so its levels went to Level_1, which no level lookup reads; "
                             "only even versions install into the new mode's Level_2");
    return out;
}

}  // namespace decant
