/*
 * Turns a running scene into timed lines of text on standard output. Sounds, music, money,
 * analytics events, board assists and ad states are pushed: each hook prints a line the moment it
 * fires. Panels, board loads and wins are polled instead, by comparing the scene with the values
 * AfterFrame kept from the frame before. The constructor puts an audio device that prints in front
 * of the installed one, and the destructor puts the inner one back. The scene references are held
 * by reference, so they have to outlive the trace.
 */
#include "app/trace.h"

#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "ads/ads_helper.h"
#include "backend/fir_helper.h"
#include "platform/audio.h"
#include "platform/time.h"
#include "puzzle/board_assist.h"
#include "puzzle/game_manager.h"
#include "puzzle/level_manager.h"
#include "save/prefs_utils.h"

namespace decant {
namespace {

const char* ModeName() {
    return PrefsUtils::checkmode() ? "new" : "classic";
}
int ShownLevel() {
    return PrefsUtils::CurrentShownLevel();
}

// Passes every call on to the real device and prints what is heard: an effect with the volume it
// plays at, and the start and stop of looping music.
class TracingAudioDevice : public engine::AudioDevice {
  public:
    explicit TracingAudioDevice(std::shared_ptr<engine::AudioDevice> inner) : inner_(std::move(inner)) {}
    void PlayOneShot(const void* s, const engine::AudioClipPtr& c, float v) override {
        char line[160];
        // A name too long for the buffer is cut, not overrun; a clip called pop at half volume
        // gives "sound pop 0.50", and a null clip prints "?".
        std::snprintf(line, sizeof line, "sound %s %.2f", c ? c->name.c_str() : "?", v);
        Trace::Line(line);
        inner_->PlayOneShot(s, c, v);
    }
    void Play(const void* s, const engine::AudioClipPtr& c, bool loop, float v) override {
        // The insert succeeds only for a source not yet in the set, so replaying a looping source
        // prints nothing until Stop has removed it.
        if (loop && music_.insert(s).second) Trace::Line("music start");
        inner_->Play(s, c, loop, v);
    }
    void Stop(const void* s) override {
        // One-off sounds were never put in the set, so stopping their source prints nothing.
        if (music_.erase(s)) Trace::Line("music stop");
        inner_->Stop(s);
    }
    void SetVolume(const void* s, float v) override { inner_->SetVolume(s, v); }
    // Public because the trace's destructor reads it to reinstall the wrapped device.
    std::shared_ptr<engine::AudioDevice> inner_;

  private:
    // Sources now looping, keyed by address; the pointers are compared but never followed.
    std::set<const void*> music_;
};

}  // namespace

struct Trace::Impl {
    engine::Scene& scene;
    GameSceneRefs& refs;
    std::shared_ptr<TracingAudioDevice> audio;
    engine::ScopedConnection<int, std::string_view> money;
    engine::ScopedConnection<std::string_view> events;
    engine::ScopedConnection<std::string_view> assist;
    // The facade is a scene component: the connection is dropped only while it still lives.
    engine::Weak<AdsHelper> adsHelper;
    engine::Signal<std::string_view, std::string_view>::Handle ads = 0;
    std::map<const engine::GameObject*, bool> shown;  // the canvas's top-level panels
    // Starts at zero, so a board loaded before the first AfterFrame is still reported by it.
    uint64_t loads = 0;
    bool won = false;
    // Built once at load and reused by the win line, which therefore names the same board without
    // reading the save again.
    std::string loaded;  // "<mode> <level>" of the board on screen

    Impl(engine::Scene& s, GameSceneRefs& r) : scene(s), refs(r) {}
};

Trace::Trace(engine::Scene& scene, GameSceneRefs& refs) : impl_(std::make_unique<Impl>(scene, refs)) {
    // The device a backend installed stays the one that sounds; the trace only listens.
    impl_->audio = std::make_shared<TracingAudioDevice>(engine::Audio::Shared());
    engine::Audio::Install(impl_->audio);
    // The callback ignores the signal's arguments and prints the balance read back from the save.
    impl_->money = {PrefsUtils::onMoneyChanged,
                    [](int, std::string_view) { Line("money " + std::to_string(PrefsUtils::Money())); }};
    impl_->events = {FIRhelper::onEvent, [](std::string_view name) { Line("event " + std::string(name)); }};
    impl_->assist = {BoardAssist::onTrace, [](std::string_view line) { Line(line); }};
    if (refs.ads) {
        impl_->adsHelper = refs.ads;
        impl_->ads = refs.ads->onAdState.connect([](std::string_view format, std::string_view state) {
            Line("ad " + std::string(format) + " " + std::string(state));
        });
    }
    if (refs.canvas)
        for (const auto& panel : refs.canvas->Children()) impl_->shown[panel.get()] = false;
}

// The ad connection is a bare handle, unlike the scoped ones in Impl, so it has to be dropped by
// hand here.
Trace::~Trace() {
    engine::Audio::Install(impl_->audio->inner_);
    if (AdsHelper* h = impl_->adsHelper.Get()) h->onAdState.disconnect(impl_->ads);
}

void Trace::Line(std::string_view text) {
    // The precision argument bounds the print, because a string_view need not end in a null
    // character.
    std::printf("t=%.2f %.*s\n", static_cast<double>(engine::Time::time()), static_cast<int>(text.size()),
                text.data());
    // Flushed per line so that a reader on a pipe sees each event at once.
    std::fflush(stdout);
}

void Trace::AfterFrame() {
    Impl& m = *impl_;
    if (m.refs.canvas) {
        for (const auto& panel : m.refs.canvas->Children()) {
            // A panel added since the last frame is entered as hidden: if it is visible it prints
            // "show", if not it prints nothing.
            auto [it, added] = m.shown.try_emplace(panel.get(), false);
            const bool now = panel->activeInHierarchy();
            if (now != it->second || (added && now)) Line((now ? "show " : "hide ") + panel->Name());
            it->second = now;
        }
    }
    // Comparing the load count, not the level number, means restarting the same level also prints
    // a load line.
    if (LevelManager* lm = m.refs.levelManager; lm && lm->LoadCount() != m.loads) {
        m.loads = lm->LoadCount();
        const BoardChoice& board = lm->Choice();
        // A daily board is named by its date, a replay by its own level, and other boards by the
        // level in the save, as in "classic 12".
        m.loaded = board.kind == BoardKind::Daily ? "daily " + board.date
                   : board.kind == BoardKind::Replay
                       ? std::string(ModeName()) + " " + std::to_string(board.level)
                       : std::string(ModeName()) + " " + std::to_string(ShownLevel());
        Line("load " + m.loaded);
        Line(lm->par > 0 ? "par " + std::to_string(lm->par) : std::string("par unknown"));
    }
    const GameManager* gm = m.refs.gameManager;
    const bool won = gm && gm->IsWin();
    // Prints only on the frame where the win turns true; once IsWin drops back to false, the next
    // win prints again.
    if (won && !m.won) {
        Line("win " + m.loaded);
        const WinRecord& w = gm->lastWin;
        Line("stars " + std::to_string(w.stars) + " pours " + std::to_string(w.pours));
    }
    m.won = won;
}

}  // namespace decant
