#pragma once
// How a requested ad went, as every caller of the ad facade receives it.
#include <functional>

namespace decant {

enum AD_State {
    AD_NONE = 0,
    AD_LOAD_FAIL = 1,
    AD_LOAD_OK = 2,
    AD_SHOW_FAIL = 3,
    AD_SHOW = 4,
    AD_REWARD_FAIL = 5,
    AD_REWARD_OK = 6,
    AD_CLOSE = 7,
};

using AdCallBack = std::function<void(AD_State)>;

// What AdsHelper::showGift answers. The numbers are the ones callers log.
enum class GiftResult : int {
    Started = 0,      // the video is starting; the callback hears the rest
    NotAllowed = -1,  // the daily cap or the least time between two videos
    NoneReady = -2,   // allowed, but no network had one loaded
};
constexpr int ToInt(GiftResult r) {
    return static_cast<int>(r);
}

// The trace's name of a state: "load_fail", "load_ok", "show_fail", "show", "reward_fail",
// "reward_ok", "close" ("none" for AD_NONE).
inline const char* ToString(AD_State s) {
    switch (s) {
        case AD_LOAD_FAIL:
            return "load_fail";
        case AD_LOAD_OK:
            return "load_ok";
        case AD_SHOW_FAIL:
            return "show_fail";
        case AD_SHOW:
            return "show";
        case AD_REWARD_FAIL:
            return "reward_fail";
        case AD_REWARD_OK:
            return "reward_ok";
        case AD_CLOSE:
            return "close";
        default:
            return "none";
    }
}

}  // namespace decant
