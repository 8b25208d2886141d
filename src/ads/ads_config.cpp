/*
 * Turns stored preferences into the configuration that decides which networks are used and how
 * often ads appear. Read fetches the keys with their defaults and sends the list-like strings
 * through the two parsers, which share the small text helpers at the top. Text that does not parse
 * is dropped piece by piece and not reported. ChancesFor later searches the parsed intervals in
 * their stored order.
 */
#include "ads/ads_config.h"

#include <charconv>

#include "platform/prefs.h"
#include "save/ad_keys.h"

namespace decant {
namespace {

// The pieces point into s and must not outlive its text; the parsers turn them into integers
// before they return. Empty pieces are kept: "a,,b" gives three, and empty text gives one empty
// piece.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        // After a trailing separator start equals the size, which substr still accepts, so the
        // last piece is empty.
        start = p + 1;
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ToInt(std::string_view s, int& out) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be a number: "12a" is refused although 12 was read, and so is a value
    // too large for int. out may have changed by then, so callers use it only on true.
    return ec == std::errc() && p == s.data() + s.size();
}

// Keeps order and duplicates, since the order is the rotation order: "3,x,0" gives 3 and 0.
std::vector<int> Ids(std::string_view list) {
    std::vector<int> ids;
    for (auto part : Split(list, ','))
        if (int v = 0; ToInt(part, v)) ids.push_back(v);
    return ids;
}

// Banners and interstitials fall back to the mediation network alone when a string names none.
void ReadSteps(std::string_view key, bool fallbackWhenEmpty, std::vector<int>& circle, std::vector<int>& re) {
    StepLists l = ParseStepString(engine::Prefs::GetString(key, "cir:3"));
    // The default above covers a missing key; this covers stored text without a usable id, such as
    // "cir:x".
    if (fallbackWhenEmpty && l.circle.empty() && l.re.empty()) l = ParseStepString("cir:3");
    circle = std::move(l.circle);
    re = std::move(l.re);
}

}  // namespace

StepLists ParseStepString(std::string_view text) {
    StepLists out;
    for (auto seg : Split(text, '#')) {
        seg = Trim(seg);
        // rfind at position 0 tests for a prefix. "cir:3,0#re:4" gives circle {3, 0} and re {4}; a
        // repeated prefix replaces the earlier list, and other segments are ignored.
        if (seg.rfind("cir:", 0) == 0)
            out.circle = Ids(seg.substr(4));
        else if (seg.rfind("re:", 0) == 0)
            out.re = Ids(seg.substr(3));
    }
    return out;
}

std::vector<IntervalLevelShowfull> ParseIntervalString(std::string_view text) {
    std::vector<IntervalLevelShowfull> out;
    if (Trim(text).empty()) return out;
    for (auto entry : Split(text, ';')) {
        auto parts = Split(entry, ',');
        IntervalLevelShowfull e;
        if (parts.size() != 3 || !ToInt(parts[0], e.startlevel) || !ToInt(parts[1], e.endLevel) ||
            !ToInt(parts[2], e.deltal4Show))
            continue;
        if (e.startlevel < e.endLevel) out.push_back(e);
    }
    return out;
}

ObjectAdsCf ObjectAdsCf::Read() {
    using engine::Prefs;
    ObjectAdsCf c;
    c.countrycode = Prefs::GetString(adkeys::kCountryCode, "default");
    c.countWaitSplash = Prefs::GetInt(adkeys::kWaitSplash, 6);
    c.typeBanner = Prefs::GetInt(adkeys::kTypeBanner, 0);
    ReadSteps(adkeys::kStepBanner, true, c.bnStepShowCircle, c.bnStepShowRe);
    c.nativeStepShow = Prefs::GetString(adkeys::kStepNative, "0,10");
    c.fullTotalOfday = Prefs::GetInt(adkeys::kFullTotalOfDay, 200);
    c.fullLevelStart = Prefs::GetInt(adkeys::kFullLevelStart, 3);
    c.fullDefaultNumover = Prefs::GetInt(adkeys::kFullDefaultNumover, 2);
    c.listIntervalShow = ParseIntervalString(Prefs::GetString(adkeys::kFullNumover, ""));
    c.fullDeltatime = Prefs::GetInt(adkeys::kFullDeltatime, 30000);
    c.typeLoadStart = Prefs::GetInt(adkeys::kTypeFullStart, 1);
    ReadSteps(adkeys::kStepFull, true, c.fullStepShowCircle, c.fullStepShowRe);
    c.giftTotalOfday = Prefs::GetInt(adkeys::kGiftTotalOfDay, 200);
    c.giftDeltatime = Prefs::GetInt(adkeys::kGiftDeltatime, 30000);
    // Rewarded ads get no substitute list: if the stored text names no id, both lists stay empty.
    ReadSteps(adkeys::kStepGift, false, c.giftStepShowCircle, c.giftStepShowRe);
    return c;
}

// Both ends count and the first match wins. With "1,10,3;20,40,2", level 10 gives 3, while level
// 15 lies in neither range and gives fullDefaultNumover.
int ObjectAdsCf::ChancesFor(int level) const {
    for (const auto& e : listIntervalShow)
        if (e.startlevel <= level && level <= e.endLevel) return e.deltal4Show;
    return fullDefaultNumover;
}

}  // namespace decant
