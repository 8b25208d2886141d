/*
 * Builds a fresh ad scene for each test and lets the test play the network's part. A derived
 * fixture installs its networks in BeforeBuild, Build then wires the adapters into the facade, and
 * the test body calls them with callbacks that record what they hear. Events sent by hand go
 * through the stored listener, and the test then runs frames so that the dispatcher can hand them
 * to the adapters.
 */
#pragma once
// A small scene with the dispatcher, the ad facade and its three adapters, over local networks or
// a scripted one, in the simulated clock.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ads/ads_admod.h"
#include "ads/ads_helper.h"
#include "ads/ads_iron.h"
#include "ads/ads_start.h"
#include "common/test_env.h"
#include "platform/ads_sdk.h"
#include "platform/scene.h"
#include "backend/main_thread_dispatcher.h"

namespace adstest {

using decant::AD_State;

// Every state a callback heard, in order.
struct Heard {
    std::vector<AD_State> states;
    // The callback holds a pointer to this object, so the Heard must stay in place and outlive
    // whatever keeps the callback.
    decant::AdCallBack cb() {
        return [this](AD_State s) { states.push_back(s); };
    }
    int Count(AD_State s) const {
        int n = 0;
        for (AD_State x : states) n += x == s;
        return n;
    }
};

// A network the test drives by hand: it records the calls and sends the events the test asks
// for, through the listener as a network thread would.
class ScriptedNetwork : public engine::AdNetwork {
  public:
    explicit ScriptedNetwork(std::string name) : name_(std::move(name)) {}
    std::string_view Name() const override { return name_; }
    // Locked because Send reads the listener under the same mutex and may run on another thread.
    void Initialize(const std::string&, engine::AdListener l) override {
        std::lock_guard lock(m);
        listener = std::move(l);
    }
    void SetPaused(bool p) override { pauses.push_back(p); }
    void RegisterTestDevice(const std::string& id) override { testDevices.push_back(id); }
    engine::AdHandle Load(const engine::AdRequest& r) override {
        loads.push_back(r);
        // Handles count up from 1, so lastAd names the newest load. Nothing completes by itself:
        // the test must send Loaded or LoadFailed.
        return ++lastAd;
    }
    // Answers from a set the test fills itself; sending a Loaded event does not add the handle to
    // it.
    bool IsLoaded(engine::AdHandle ad) const override { return loaded.count(ad) > 0; }
    void Destroy(engine::AdHandle ad) override { loaded.erase(ad); }
    engine::AdHandle ReadyRewarded() const override { return readyRewarded; }
    uint64_t Show(engine::AdHandle ad) override {
        shows.push_back(ad);
        return ++lastShow;
    }
    void ShowBanner(engine::AdHandle ad) override { bannersShown.push_back(ad); }
    void HideBanner(engine::AdHandle) override {}

    void Send(engine::AdEventKind kind, engine::AdFormat format, engine::AdHandle ad, uint64_t show = 0,
              bool available = false) {
        engine::AdEvent e;
        e.kind = kind;
        e.format = format;
        e.ad = ad;
        e.show = show;
        e.available = available;
        // The listener is copied under the lock and called after it is released. std::mutex is not
        // recursive, so a listener that led back into Initialize would otherwise lock up.
        engine::AdListener l;
        {
            std::lock_guard lock(m);
            l = listener;
        }
        if (l) l(e);
    }

    std::mutex m;
    std::string name_;
    engine::AdListener listener;
    std::vector<engine::AdRequest> loads;
    std::vector<engine::AdHandle> shows;
    std::vector<engine::AdHandle> bannersShown;
    std::vector<std::string> testDevices;
    std::vector<bool> pauses;
    std::set<engine::AdHandle> loaded;
    engine::AdHandle lastAd = 0;
    uint64_t lastShow = 0;
    engine::AdHandle readyRewarded = 0;
};

class AdsScene : public ::testing::Test {
  protected:
    // Which networks stand behind the adapters: set before Build.
    virtual void BeforeBuild() {}
    void SetUp() override {
        env = std::make_unique<testenv::TestEnv>();
        BeforeBuild();
        Build();
    }
    void TearDown() override {
        // The reverse of SetUp: the scene goes before the environment it was built in.
        scene.reset();
        env.reset();
    }
    void Build() {
        scene = std::make_unique<engine::Scene>();
        scene->CreateObject("MainThreadDispatcher").AddComponent<decant::MainThreadDispatcher>();
        auto& obj = scene->CreateObject("AdsHelper");
        ads = &obj.AddComponent<decant::AdsHelper>();
        iron = &obj.CreateChild("AdsIron").AddComponent<decant::AdsIron>();
        iron->adsType = 3;
        admod = &obj.CreateChild("AdsAdmod").AddComponent<decant::AdsAdmod>();
        admod->adsType = 0;
        start = &obj.CreateChild("AdsStart").AddComponent<decant::AdsStart>();
        start->adsType = 4;
        // Each slot number equals the adsType given to its adapter above, so the two must change
        // together.
        ads->SetSlot(3, iron);
        ads->SetSlot(0, admod);
        ads->SetSlot(4, start);
        ads->preloadFullAtStart = preload;
        ads->preloadGiftAtStart = preload;
        // Slots and preload flags are set by now, so the first awake pass and the first frame see
        // them.
        scene->AwakePending();
        scene->Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Tick();
    }
    void Seconds(float s) { scene->TickSeconds(s); }
    bool Until(const std::function<bool()>& cond, float maxSeconds = 10.f) {
        // The limit is counted in frames at 60 a second: the default 10 seconds is 600 frames.
        return scene->TickUntil(cond, static_cast<int>(maxSeconds * 60.f));
    }

    // Build copies this into the facade, so a test has to set it in BeforeBuild; a later change
    // has no effect.
    bool preload = false;
    std::unique_ptr<testenv::TestEnv> env;
    std::unique_ptr<engine::Scene> scene;
    // These four point to components the scene owns and dangle once the scene is reset.
    decant::AdsHelper* ads = nullptr;
    decant::AdsIron* iron = nullptr;
    decant::AdsAdmod* admod = nullptr;
    decant::AdsStart* start = nullptr;
};

}  // namespace adstest
