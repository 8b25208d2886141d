#pragma once
// Play counters that go into analytics reports, each stored under "analy_pr_" + its name.
namespace decant {

class AnalyticCommonParam {
  public:
    // Rewarded videos for more keys that started.
    static int countGiftGetMoreKey();
    static void countGiftGetMoreKey(int value);
};

}  // namespace decant
