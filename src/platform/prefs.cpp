/*
 * Keeps one process-wide preference store and holds back save callbacks while batches are open.
 * Prefs calls reach the store through Store(), which fills an empty slot with a memory store on
 * first use. Batch and WhenSaved share one depth count and one callback queue, both without locks.
 */
#include "platform/prefs.h"

#include "platform/prefs_mirror.h"

#include <vector>

namespace engine {
namespace {

class MemoryPrefStore final : public MirroredPrefStore {
  public:
    explicit MemoryPrefStore(PrefMirror mirror) : MirroredPrefStore(std::move(mirror)) {}
    bool SetInt(std::string_view key, int32_t v) override {
        mirror_.Put(key, v);
        return true;
    }
    bool SetFloat(std::string_view key, float v) override {
        mirror_.Put(key, v);
        return true;
    }
    bool SetString(std::string_view key, std::string_view v) override {
        mirror_.Put(key, std::string(v));
        return true;
    }
    void DeleteKey(std::string_view key) override { mirror_.Erase(key); }
};

std::unique_ptr<PrefStore>& Installed() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

struct OpenBatches {
    int depth = 0;
    std::vector<std::function<void()>> whenSaved;
};
OpenBatches& Batches() {
    static OpenBatches b;
    return b;
}

}  // namespace

std::unique_ptr<PrefStore> MakeMemoryPrefStore() {
    return std::make_unique<MemoryPrefStore>(PrefMirror());
}

std::unique_ptr<PrefStore> MakeMemoryPrefStore(PrefMirror mirror) {
    return std::make_unique<MemoryPrefStore>(std::move(mirror));
}

void Prefs::Install(std::unique_ptr<PrefStore> store) {
    Installed() = store ? std::move(store) : MakeMemoryPrefStore();
}

// Binds to the store installed now, so Install must not run while a Batch lives: it would destroy
// the store this reference names.
Prefs::Batch::Batch() : store_(Store()) {
    ++Batches().depth;
    store_.BeginBatch();
}

Prefs::Batch::~Batch() {
    store_.EndBatch();
    OpenBatches& b = Batches();
    // With two nested batches the inner end takes depth from 2 to 1 and leaves the queue for the
    // outer one.
    if (--b.depth > 0) return;
    std::vector<std::function<void()>> run;
    // Emptied before running, so a callback that opens a batch and queues more does not change the
    // vector being walked.
    run.swap(b.whenSaved);
    for (auto& fn : run) fn();
}

void Prefs::WhenSaved(std::function<void()> fn) {
    if (Batches().depth > 0)
        Batches().whenSaved.push_back(std::move(fn));
    else
        fn();
}

PrefStore& Prefs::Store() {
    auto& s = Installed();
    if (!s) s = MakeMemoryPrefStore();
    return *s;
}

}  // namespace engine
