/*
 * Reads and writes one stored integer counter; a key that was never written reads as zero.
 */
#include "backend/analytic_common_param.h"

#include "platform/prefs.h"

namespace decant {

int AnalyticCommonParam::countGiftGetMoreKey() {
    return engine::Prefs::GetInt("analy_pr_countGiftGetMoreKey", 0);
}

void AnalyticCommonParam::countGiftGetMoreKey(int value) {
    engine::Prefs::SetInt("analy_pr_countGiftGetMoreKey", value);
}

}  // namespace decant
