// The layout from outside: every --shot screen at the phone, tall-phone and tablet sizes, with the
// banner filling and with no ads at all, printed by --layout and checked for elements that cover
// one another or leave the window.
#include <gtest/gtest.h>

#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "app/shots.h"
#include "subprocess.h"

namespace {

// One "layout" line of the game's output. The path joins the names of nested objects with slashes;
// x and y are the corner with the smallest coordinates, in the same units as the window size.
struct Element {
    std::string path, kind;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Size {
    int w, h;
};
// The first entry also serves alone in TheBannerArrivingMovesNoScreen, so reordering the list
// changes the size that test runs at.
constexpr Size kSizes[] = {{540, 960}, {720, 1280}, {1080, 2400}, {768, 1024}};

// Takes words split at white space, so a path must not contain a space. A line with another tag,
// or with a number missing, fails the condition and is skipped, which lets the game's other output
// pass through.
std::vector<Element> Parse(const std::string& out) {
    std::vector<Element> els;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string tag;
        Element e;
        if (words >> tag >> e.path >> e.kind >> e.x >> e.y >> e.w >> e.h && tag == "layout") els.push_back(e);
    }
    return els;
}

// True when one element lies inside the other, where covering is expected, as with a label on its
// button. The added slash matters: without it "Canvas/Chest_1" would pass for a parent of
// "Canvas/Chest_10" and their overlap would go unreported.
bool Related(const Element& a, const Element& b) {
    return a.path.starts_with(b.path + "/") || b.path.starts_with(a.path + "/");
}

// The comparisons are strict, so elements that only share an edge do not overlap: with x 0 and w
// 100 beside x 100, the test 100 < 0 + 100 is false.
bool Overlap(const Element& a, const Element& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Pictures and panels may lie under other things on an ordinary screen, so without allKinds only
// buttons and labels are compared.
bool Checked(const Element& e, bool allKinds) {
    return allKinds || e.kind == "button" || e.kind == "label";
}

// One line per fault: two elements covering each other, or one leaving the window.
std::vector<std::string> Faults(const std::vector<Element>& els, Size s, bool allKinds) {
    std::vector<std::string> faults;
    for (size_t i = 0; i < els.size(); ++i) {
        const Element& a = els[i];
        if (!Checked(a, allKinds)) continue;
        if (a.x < 0 || a.y < 0 || a.x + a.w > s.w || a.y + a.h > s.h)
            faults.push_back(a.path + " leaves the window");
        // Starting after i compares each pair once, so one overlap gives one line and an element
        // is not held against itself.
        for (size_t j = i + 1; j < els.size(); ++j) {
            const Element& b = els[j];
            if (Checked(b, allKinds) && !Related(a, b) && Overlap(a, b))
                faults.push_back(a.path + " overlaps " + b.path);
        }
    }
    return faults;
}

// Takes the names from the script's own comma-separated list, so a shot added there is covered
// here without a change. The space after a comma is cut off, since the name is passed on as an
// argument.
std::vector<std::string> ShotNames() {
    std::vector<std::string> names;
    std::istringstream in{std::string(decant::ShotScript::kNames)};
    for (std::string n; std::getline(in, n, ',');) {
        n.erase(0, n.find_first_not_of(' '));
        names.push_back(n);
    }
    return names;
}

// The fixed seed gives runs at different sizes and ad settings the same random draws, which the
// comparison with and without the banner relies on.
apptest::RunResult Shot(const std::string& name, Size s, const char* ads) {
    return apptest::RunBinary(apptest::RunSpec({apptest::GameBinary(), "--headless", "--shot", name, "--size",
                                                std::to_string(s.w) + "x" + std::to_string(s.h), "--ads", ads,
                                                "--seed", "1", "--layout"}));
}

}  // namespace

TEST(Layout, NoButtonOrLabelCoversAnotherOrLeavesTheWindowOnAnyShot) {
    struct Run {
        std::string what;
        Size size;
        std::future<apptest::RunResult> result;
    };
    const std::vector<std::string> names = ShotNames();
    ASSERT_GE(names.size(), 18u);
    std::vector<Run> runs;
    // Each shot runs at four sizes with two ad settings, so 18 names make 144 games. The deferred
    // futures only store the call; no game starts until get is called on one.
    for (const std::string& n : names)
        for (Size s : kSizes)
            for (const char* ads : {"fill", "none"})
                runs.push_back({n + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) + " ads " + ads,
                                s, std::async(std::launch::deferred, Shot, n, s, ads)});
    // Four games at a time.
    for (size_t i = 0; i < runs.size(); i += 4) {
        // Calling get on a deferred future runs the game on the calling thread, so each async task
        // here carries one game. The tasks hold references into runs, which therefore must not
        // grow during this loop.
        std::vector<std::future<apptest::RunResult>> batch;
        for (size_t k = i; k < std::min(runs.size(), i + 4); ++k)
            batch.push_back(std::async(std::launch::async, [&r = runs[k]] { return r.result.get(); }));
        // Waits for the whole batch before the next one starts. A bad run is recorded and the loop
        // goes on, so one pass reports the faults of every combination.
        for (size_t k = i; k < std::min(runs.size(), i + 4); ++k) {
            const apptest::RunResult res = batch[k - i].get();
            EXPECT_EQ(res.exitCode, 0) << runs[k].what;
            const std::vector<Element> els = Parse(res.out);
            EXPECT_GT(els.size(), 3u) << runs[k].what << " printed no layout";
            for (const std::string& f : Faults(els, runs[k].size, false))
                ADD_FAILURE() << runs[k].what << ": " << f;
        }
    }
}

// Stricter than the test over all shots: here every kind of element is checked, pictures included.
TEST(Layout, KeyChestRoomUnderTheBannerHasNoTwoElementsOverlapping) {
    for (Size s : kSizes) {
        const std::vector<Element> els = Parse(Shot("key_chests", s, "fill").out);
        // Both flags must be seen in the output; otherwise a run where the banner or the chests
        // did not appear would pass with nothing to overlap.
        bool banner = false, chests = false;
        for (const Element& e : els) {
            banner |= e.path == "AdCanvas/AdBanner";
            chests |= e.path == "Canvas/KeyChests/ChestRoom/Chest_8";
        }
        EXPECT_TRUE(banner && chests) << s.w << "x" << s.h << ": the banner and the chests should both show";
        for (const std::string& f : Faults(els, s, true)) ADD_FAILURE() << s.w << "x" << s.h << ": " << f;
    }
}

TEST(Layout, TheBannerArrivingMovesNoScreen) {
    // With fill the banner is up long before the shot ends; with none it never comes.
    for (const char* shot : {"play", "key_chests", "home"}) {
        std::vector<Element> with = Parse(Shot(shot, kSizes[0], "fill").out);
        std::vector<Element> without = Parse(Shot(shot, kSizes[0], "none").out);
        // The ad elements are dropped from both lists, leaving the game's own screens to compare.
        std::erase_if(with, [](const Element& e) { return e.path.starts_with("AdCanvas/"); });
        std::erase_if(without, [](const Element& e) { return e.path.starts_with("AdCanvas/"); });
        // Buttons are matched by path across the two runs, and both their place and their size
        // must agree exactly.
        for (const Element& a : with)
            for (const Element& b : without)
                if (a.path == b.path && a.path.find("Btn_") != std::string::npos) {
                    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h)
                        << shot << ": " << a.path << " moves when the banner shows";
                }
    }
}
