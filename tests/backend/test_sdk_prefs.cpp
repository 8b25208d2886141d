// The SDK's counters and preference keys, its launch count, and the image cache in the data
// folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/analytic_common_param.h"
#include "backend/player_prefs_util.h"
#include "backend/sdk_manager.h"
#include "common/test_env.h"
#include "platform/scene.h"

namespace {

using decant::AnalyticCommonParam;
using decant::PlayerPrefsUtil;
using decant::SDKManager;

// Checks the SDK's stored values, its launch count, its image cache and its screenshots without a
// server. Most tests create a TestEnv first, which gives them an empty in-memory preference store
// and a temporary data folder; it must exist before any scene and outlive it. The preference
// accessors come in pairs under one name: without an argument they read, with one they write.
TEST(SdkPrefs, AFreshInstallReadsTheDefaults) {
    testenv::TestEnv env;
    EXPECT_EQ(AnalyticCommonParam::countShowAdsFull(), 0);
    EXPECT_EQ(AnalyticCommonParam::countGiftGetMoreKey(), 0);
    EXPECT_EQ(AnalyticCommonParam::dayReturn(), 0);
    EXPECT_EQ(AnalyticCommonParam::totalSpendMoney(), 0);
    struct Row {
        int value, expected;
        const char* name;
    };
    // Not every default is zero: levels start at 1, and memGunBoss and memIdxbonusMap start at -1
    // and -2.
    const Row rows[] = {{PlayerPrefsUtil::Level(), 1, "Level"},
                        {PlayerPrefsUtil::ATKLevel(), 1, "ATKLevel"},
                        {PlayerPrefsUtil::CurrentCoinPlayer(), 0, "CurrentCoinPlayer"},
                        {PlayerPrefsUtil::PerGetKeyAndGift(), 30, "PerGetKeyAndGift"},
                        {PlayerPrefsUtil::PerGetOnlyKeyOrGift(), 10, "PerGetOnlyKeyOrGift"},
                        {PlayerPrefsUtil::sensitivity(), 45, "sensitivity"},
                        {PlayerPrefsUtil::memGunBoss(), -1, "memGunBoss"},
                        {PlayerPrefsUtil::memIdxbonusMap(), -2, "memIdxbonusMap"}};
    for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.name;
    EXPECT_FLOAT_EQ(PlayerPrefsUtil::maxMoveWhen1(), 0.8f);
    EXPECT_EQ(PlayerPrefsUtil::CurrentWeaponItem(), "AK47Classic");
}

TEST(SdkPrefs, CountersAreStoredUnderTheirKeysAndSpendingAddsUp) {
    testenv::TestEnv env;
    // The accessor only stores what it is given, so counting up means reading the value, adding
    // one and writing it back.
    AnalyticCommonParam::countGiftGetMoreKey(AnalyticCommonParam::countGiftGetMoreKey() + 1);
    EXPECT_EQ(engine::Prefs::GetInt("analy_pr_countGiftGetMoreKey"), 1);
    AnalyticCommonParam::spendMoneyBuySkin(30);
    AnalyticCommonParam::spendMoneyOther(12);
    EXPECT_EQ(AnalyticCommonParam::totalSpendMoney(), 42);
    // Level is stored under play_level, so code that reads the preference directly must use that
    // key.
    PlayerPrefsUtil::Instance().Level(7);
    EXPECT_EQ(engine::Prefs::GetInt("play_level"), 7);
}

// The environment stands outside the loop, so the stored count survives from one scene to the next
// as it would between launches. Each scene wakes two managers, yet the count goes 1, 2 and not 2,
// 4: the extra copy adds nothing, and its object is gone after the frame.
TEST(SdkManager, CountsEachLaunchAndASecondCopyGoesAway) {
    testenv::TestEnv env;
    for (int launch = 1; launch <= 2; ++launch) {
        engine::Scene scene;
        auto& first = scene.CreateObject("SDKManager").AddComponent<SDKManager>();
        scene.CreateObject("SDKManager2").AddComponent<SDKManager>();
        scene.AwakePending();
        scene.Tick();
        EXPECT_EQ(SDKManager::Instance, &first);
        EXPECT_EQ(SDKManager::globalCountPlay, launch);
        EXPECT_EQ(scene.Find("SDKManager2"), nullptr);
    }
}

TEST(SdkManager, ImageIdsAreStableFileNamesWithoutSlashes) {
    const std::string url = "https://example.test/a/b/c.png?size=2";
    const std::string id = SDKManager::createIdImgFromUrl(url);
    EXPECT_EQ(id, SDKManager::createIdImgFromUrl(url));
    EXPECT_EQ(id.find('/'), std::string::npos);
    // The id of a short address is its Base64 text: "ab" becomes "YWI=". Base64 can also produce a
    // slash, which would split a file name, so the check above matters.
    EXPECT_EQ(SDKManager::createIdImgFromUrl("ab"), "YWI=");
    // An address too long for a file name: the same name every time, a different one for another.
    const std::string longA = "https://example.test/" + std::string(600, 'a');
    // The two addresses differ only in their last character, so an id made by merely cutting the
    // text short would be the same for both. In plain Base64 the 621 characters of longA would
    // take 828, far beyond the limit of 255 for the file name.
    const std::string longB = longA + "b";
    const std::string a = SDKManager::createIdImgFromUrl(longA);
    EXPECT_LE(("image_" + a + ".dat").size(), 255u);
    EXPECT_EQ(a, SDKManager::createIdImgFromUrl(longA));
    EXPECT_NE(a, SDKManager::createIdImgFromUrl(longB));
}

// An image that is missing, broken or impossible to save must not stop the caller: loading gives a
// null pointer and saving returns after writing to the log.
TEST(SdkManager, TheImageCacheKeepsPngsAndIgnoresWhatItCannotRead) {
    testenv::TestEnv env;
    const std::string id = SDKManager::createIdImgFromUrl("https://example.test/" + std::string(400, 'x'));
    EXPECT_FALSE(SDKManager::checkTextureInLocal(id));
    EXPECT_EQ(SDKManager::LoadTextureInLocal(id, 4, 4), nullptr);
    engine::Texture t("t", 3, 2, {0.f, 0.f, 1.f, 1.f});
    t.SetPixel(1, 1, {1.f, 0.f, 0.f, 1.f});
    SDKManager::SaveTextureInLocal(t, id);
    ASSERT_TRUE(SDKManager::checkTextureInLocal(id));
    auto back = SDKManager::LoadTextureInLocal(id, 3, 2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 3);
    // Exact comparison works because channels of 0 and 1 survive storage in a PNG unchanged; a
    // value such as 0.5 has no exact 8-bit form.
    EXPECT_EQ(back->GetPixel(1, 1), glm::vec4(1.f, 0.f, 0.f, 1.f));
    // A broken file reads as none, with a line in the debug log.
    ASSERT_TRUE(engine::file::WriteAllText(SDKManager::getPathFromIdImg("broken"), "not a png"));
    EXPECT_EQ(SDKManager::LoadTextureInLocal("broken", 1, 1), nullptr);
    EXPECT_TRUE(engine::Log::Contains("not a PNG"));
    // A folder that cannot be written: logged, nothing else.
    ASSERT_TRUE(engine::file::WriteAllText(env.dataDir / "plain_file", "x"));
    // The data path now names an ordinary file, so nothing can be created beneath it and the save
    // has to fail.
    engine::Resources::SetPersistentDataPath(env.dataDir / "plain_file");
    SDKManager::SaveTextureInLocal(t, "x");
    EXPECT_TRUE(engine::Log::Contains("SaveTextureInLocal"));
    // The path is global, so it is pointed back at the test's own folder.
    engine::Resources::SetPersistentDataPath(env.dataDir);
}

TEST(SdkManager, AScreenshotIsTheScreensSizeAndOpaque) {
    testenv::TestEnv env;
    engine::Scene scene;
    scene.SetScreenSize(90, 160);
    auto& sdk = scene.CreateObject("SDKManager").AddComponent<SDKManager>();
    scene.AwakePending();
    engine::TexturePtr shot;
    // The callback runs in a later frame and writes to shot by reference, so shot must still exist
    // when the scene ticks.
    sdk.Screenshot([&](engine::TexturePtr t) { shot = std::move(t); });
    EXPECT_EQ(shot, nullptr) << "at the end of the frame, not inside the call";
    scene.Tick();
    scene.Tick();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 90);
    EXPECT_EQ(shot->height(), 160);
    EXPECT_EQ(shot->GetPixel(5, 5).a, 1.f);
}

}  // namespace
