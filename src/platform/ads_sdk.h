#pragma once
// The ad network SDKs behind the game's ad adapters.
//
// Sections: the network seam (AdNetwork, AdEvent) · the house stage the window draws (AdStage) ·
// the local networks and their settings (LocalAdSettings) · the registry of networks (Ads).
//
// A network loads ad objects (one per Load call), shows them and reports what happened through
// one listener. Like a real SDK's, its events arrive on a network thread, never inside the call
// that caused them, and carry the ad object and, for shows, the show they belong to.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* ToString(AdFormat format);

using AdHandle = uint64_t;  // an ad object of one network; 0 is none

enum class AdEventKind {
    Loaded,
    LoadFailed,
    Opened,         // a full-screen ad is on screen
    ShowFailed,     // it could not be shown; no Closed follows
    RewardEarned,   // the viewer earned the reward of a rewarded show
    Completed,      // the rewarded video played to its end
    Closed,         // the full-screen ad left the screen; for a banner, the page its tap opened
    Availability,   // a network that loads rewarded videos by itself: one is (not) ready
    BannerClicked,  // nothing the game reacts to
};
const char* ToString(AdEventKind kind);

struct AdEvent {
    AdEventKind kind{};
    AdFormat format{};
    AdHandle ad = 0;
    uint64_t show = 0;       // the show id Show returned; 0 for load events
    bool available = false;  // Availability
    std::string error;       // LoadFailed, ShowFailed
};

// Called on a network thread; must not block.
using AdListener = std::function<void(const AdEvent&)>;

enum class BannerEdge { Top, Bottom };

struct AdRequest {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    // Banners: 0 standard strip, 1 medium rectangle.
    int bannerType = 0;
    BannerEdge edge = BannerEdge::Bottom;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual std::string_view Name() const = 0;
    // Before anything else; every event of every ad goes to `listener` (replacing an earlier one).
    virtual void Initialize(const std::string& appId, AdListener listener) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void RegisterTestDevice(const std::string& deviceHash) = 0;

    // Starts loading a new ad object; its Loaded or LoadFailed event carries the handle returned.
    virtual AdHandle Load(const AdRequest& request) = 0;
    virtual bool IsLoaded(AdHandle ad) const = 0;
    // Forgets the ad object (a banner leaves the screen); its later events are not sent.
    virtual void Destroy(AdHandle ad) = 0;
    // A rewarded video the network loaded by itself (0: none ready). Networks that do not load by
    // themselves always answer 0.
    virtual AdHandle ReadyRewarded() const = 0;

    // Shows a loaded full-screen ad. The id returned is carried by the show's events; it is never
    // 0, and a show that cannot start still gets an id and then a ShowFailed event.
    virtual uint64_t Show(AdHandle ad) = 0;
    virtual void ShowBanner(AdHandle ad) = 0;
    virtual void HideBanner(AdHandle ad) = 0;
};

// ---- the house stage: what the local networks put on screen ---------------------------------

// At most one full-screen card and one banner strip at a time. The window's scene reads it every
// frame and draws it; the card's close button calls PressClose. Thread-safe.
class AdStage {
  public:
    struct Card {
        bool open = false;
        AdFormat format = AdFormat::Interstitial;
        std::string network;
        double secondsLeft = 0;   // rewarded countdown; 0 once it ran out
        double totalSeconds = 0;  // rewarded countdown length
        bool canClose = false;    // an interstitial at once, a rewarded card at any time
    };
    struct Banner {
        bool visible = false;
        BannerEdge edge = BannerEdge::Bottom;
        int type = 0;
        std::string network;
    };
    static Card CurrentCard();
    static Banner CurrentBanner();
    // The player closes the open card (a rewarded one before its countdown ends pays nothing).
    static void PressClose();

    // For the local networks.
    struct CardDef {
        AdFormat format;
        std::string network;
        double rewardSeconds = 0;
        std::function<void()> onClose = {};  // called once, on the thread that closed it
    };
    static bool OpenCard(CardDef def);  // false when a card is already open
    static void CloseCard();            // the network closes it itself (no onClose)
    static void SetBanner(const Banner& banner);
    static void ClearBanner(std::string_view network);
    static void ResetForTests();
};

// ---- the local networks ---------------------------------------------------------------------

struct LocalAdSettings {
    double fillRate = 1.0;          // chance a load fills
    int loadLatencyMs = 400;        // from Load to Loaded/LoadFailed
    double showFailRate = 0.0;      // chance a show fails
    double earlyCloseRate = 0.0;    // chance the automatic viewer closes a rewarded card early
    double rewardAfterClose = 0.5;  // chance the reward event comes after the close event
    double duplicateReward = 0.0;   // chance a rewarded show reports its reward twice
    double rewardedSeconds = 5.0;   // the rewarded card's countdown
    // Who closes the cards: the player (the card's close button) or an automatic viewer that
    // closes an interstitial after `viewSeconds` and a rewarded card after its countdown (or
    // earlier, by earlyCloseRate).
    bool autoViewer = false;
    double viewSeconds = 1.0;
    uint64_t seed = 1;
};

// "none", "fill" or "flaky"; nothing for another name.
std::optional<LocalAdSettings> LocalAdPreset(std::string_view name);
// Reads `ads.json` of the data folder over `base`; unknown keys and bad values are logged and
// left at `base`. Keys: fill_rate, load_latency_ms, show_fail_rate, early_close_rate,
// reward_after_close, duplicate_reward, rewarded_seconds, auto_viewer, view_seconds, seed.
LocalAdSettings ReadLocalAdSettings(const LocalAdSettings& base);
LocalAdSettings ParseLocalAdSettings(std::string_view json, const LocalAdSettings& base, std::string& error);

enum class RewardedLoading { OnRequest, ByItself };

// A house network: full-screen cards on the AdStage and a banner strip. `loading` ByItself keeps
// one rewarded video ready without being asked, as a mediation network does.
std::unique_ptr<AdNetwork> MakeLocalAdNetwork(std::string name, LocalAdSettings settings,
                                              RewardedLoading loading);

// Test hook: a local network takes new settings for what comes next; one that loads rewarded
// videos by itself and has none ready makes one ready at once when the new settings fill. Other
// networks are left alone.
void UpdateLocalAdNetwork(AdNetwork& network, const LocalAdSettings& settings);

// ---- the registry -----------------------------------------------------------------------------

class Ads {
  public:
    // The settings new local networks are made with (before the scene is built).
    static void UseLocalSettings(const LocalAdSettings& settings);
    static LocalAdSettings LocalSettings();
    // Test hook: the settings of new and of already made local networks (UpdateLocalAdNetwork).
    static void UpdateLocalSettings(const LocalAdSettings& settings);
    static void Install(std::string name, std::shared_ptr<AdNetwork> network);
    // The network installed under `name`; a local one with the current settings when none was.
    static std::shared_ptr<AdNetwork> Network(const std::string& name, RewardedLoading loading);
    // Drops every network (their timers stop, their card and banner leave the stage).
    static void Shutdown();
    static void ResetForTests();
};

}  // namespace engine
