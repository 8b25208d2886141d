#pragma once
// The ad configuration the facade reads at creation: the configuration keys of save/ad_keys.h.
#include <string>
#include <string_view>
#include <vector>

namespace decant {

struct IntervalLevelShowfull {
    int startlevel = 0;
    int endLevel = 0;
    int deltal4Show = 0;
};

// A step string "cir:3,0#re:4": the rotation list (cir:) and the fallback list (re:).
struct StepLists {
    std::vector<int> circle;
    std::vector<int> re;
};
StepLists ParseStepString(std::string_view text);
// "1,10,3;20,40,2": entries of three integers with startlevel < endLevel; others are skipped.
std::vector<IntervalLevelShowfull> ParseIntervalString(std::string_view text);

struct ObjectAdsCf {
    std::string countrycode = "default";
    int countWaitSplash = 6;
    int typeBanner = 0;
    std::vector<int> bnStepShowCircle, bnStepShowRe;
    std::string nativeStepShow = "0,10";
    int fullTotalOfday = 200;
    int fullLevelStart = 3;
    int fullDefaultNumover = 2;
    std::vector<IntervalLevelShowfull> listIntervalShow;
    int fullDeltatime = 30000;
    int typeLoadStart = 1;
    std::vector<int> fullStepShowCircle, fullStepShowRe;
    int giftTotalOfday = 200;
    int giftDeltatime = 30000;
    std::vector<int> giftStepShowCircle, giftStepShowRe;

    // Reads every key with its default.
    static ObjectAdsCf Read();
    // Chances needed before an interstitial at `level`.
    int ChancesFor(int level) const;
};

}  // namespace decant
