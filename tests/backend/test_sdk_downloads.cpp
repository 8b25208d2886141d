// What the SDK does beside the reports: image downloads into the cache, the remote configuration's
// own keys, and the install report once the advertising id becomes known.
#include <filesystem>
#include <optional>
#include <string>

#include "backend/fir_helper.h"
#include "backend/game_helper.h"
#include "backend/log_install_api.h"
#include "backend/player_prefs_util.h"
#include "backend/sdk_manager.h"
#include "backend_fixture.h"
#include "platform/image.h"
#include "platform/sprite_art.h"
#include "platform/ui.h"

using backendtest::BackendTest;
using decant::PlayerPrefsUtil;
using decant::SDKManager;

namespace {

// Checks image downloads, remote configuration values and the late start of the install report,
// with the local server supplying the answers. The picture built here is 3 x 2 with a red pixel at
// (1, 1), so later checks can recognise it by size and colour. A download goes from the address to
// an id, then to a file in the cache, and from there to a texture or to a sprite name that the
// renderer can look up. Tests that swap the global device plugin put the fixture's one back at the
// end.
std::string PngBytes() {
    engine::Texture t("dot", 3, 2);
    t.SetPixel(1, 1, {1.f, 0.f, 0.f, 1.f});
    auto png = engine::EncodePng(t);
    return {png.begin(), png.end()};
}

using SdkDownloads = BackendTest;

TEST_F(SdkDownloads, ADownloadedImageIsCachedUnderItsIdAndReported) {
    server.On("/img.png", {.body = PngBytes()});
    std::optional<std::string> id;
    const std::string url = server.Url("/img.png");
    SDKManager::DownloadImageWithCB(url, [&](const std::string& got) { id = got; });
    Frames(2);
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(*id, SDKManager::createIdImgFromUrl(url));
    EXPECT_TRUE(SDKManager::checkTextureInLocal(*id));
    // The size passed in is 0 x 0, yet the texture is 3 wide: the dimensions come from the stored
    // picture.
    auto tex = SDKManager::LoadTextureInLocal(*id, 0, 0);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_TRUE(LogHas("mysdk: cbDownloadImageWithCB=" + url));
    EXPECT_TRUE(LogHas("mysdk: cbDownloadImageWithCB imgid=" + *id));

    auto& holder = scene->CreateObject("Picture");
    auto& img = holder.AddComponent<engine::Image>();
    SDKManager::DownloadImage(img, url);
    Frames(2);
    ASSERT_FALSE(img.sprite.empty());
    engine::SpriteImage drawn;
    ASSERT_TRUE(engine::SpriteArt::Paint(img.sprite, drawn)) << "the renderer finds the picture by its name";
    EXPECT_EQ(drawn.width, 3);
    EXPECT_EQ(drawn.height, 2);
    // Four bytes per pixel and three pixels per row put the red byte of (1, 1) at (1 * 3 + 1) * 4
    // = 16.
    EXPECT_EQ(drawn.rgba[(1 * 3 + 1) * 4], 255) << "the red pixel at (1, 1)";
}

TEST_F(SdkDownloads, AFailedOrNonImageDownloadIsLoggedAndCallsNothing) {
    engine::ScopedLogSilence quiet;
    // The body is a valid picture, so the 404 status alone has to make this download fail.
    server.On("/missing.png", {.status = 404, .body = PngBytes()});
    server.On("/page.png", {.body = "<html>sign in</html>"});
    // A few bytes that claim a picture of 100,000 x 100,000 (40 GB decoded).
    std::string huge = PngBytes();
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, highest byte
    // first. 0x000186A0 is 65536 + 34304 + 160 = 100,000.
    huge[16] = 0, huge[17] = 0x01, huge[18] = static_cast<char>(0x86), huge[19] = static_cast<char>(0xA0);
    huge[20] = 0, huge[21] = 0x01, huge[22] = static_cast<char>(0x86), huge[23] = static_cast<char>(0xA0);
    server.On("/huge.png", {.body = huge});
    for (const char* path : {"/missing.png", "/page.png", "/huge.png"}) {
        bool called = false;
        const std::string url = server.Url(path);
        SDKManager::DownloadImageWithCB(url, [&](const std::string&) { called = true; });
        Frames(2);
        EXPECT_FALSE(called) << path;
        EXPECT_FALSE(SDKManager::checkTextureInLocal(SDKManager::createIdImgFromUrl(url))) << path;
        EXPECT_TRUE(LogHas("mysdk: cbDownloadImageWithCB " + url + " failed")) << path;
    }
}

// The values arrive as text and are converted for each key. "oops" cannot be read as an integer,
// so levelShowRating2 keeps its default of 10 and a line goes to the log, while the entry after
// it, cf_sensitivity, is still applied.
TEST_F(SdkDownloads, TheRemoteConfigurationWritesTheSdkKeysItCarries) {
    engine::ScopedLogSilence quiet;
    decant::FIRhelper::ApplyRemoteConfig({{"PerGetKeyAndGift", "40"},
                                          {"PerGetOnlyKeyOrGift", "12"},
                                          {"IsMoveFollowATouch", "1"},
                                          {"maxMoveWhen1", "0.5"},
                                          {"isShowBtnCloseRatePn", "0"},
                                          {"levelShowRating1", "4"},
                                          {"levelShowRating2", "oops"},
                                          {"cf_sensitivity", "50"}});
    EXPECT_EQ(PlayerPrefsUtil::PerGetKeyAndGift(), 40);
    EXPECT_EQ(PlayerPrefsUtil::PerGetOnlyKeyOrGift(), 12);
    EXPECT_EQ(PlayerPrefsUtil::IsMoveFollowATouch(), 1);
    EXPECT_FLOAT_EQ(PlayerPrefsUtil::maxMoveWhen1(), 0.5f);
    EXPECT_EQ(PlayerPrefsUtil::isShowBtnCloseRatePn(), 0);
    EXPECT_EQ(PlayerPrefsUtil::levelShowRating1(), 4);
    EXPECT_EQ(PlayerPrefsUtil::levelShowRating2(), 10) << "not an integer: the default stays";
    EXPECT_TRUE(LogHas("\"levelShowRating2\" value \"oops\" is not an integer"));
    EXPECT_EQ(PlayerPrefsUtil::sensitivity(), 50);
}

// AdvertisingIdPoll returns true while the id is missing and false once there is nothing left to
// wait for. The poll that finds the id also starts the report, so exactly one request is recorded.
TEST_F(SdkDownloads, TheInstallReportRunsOnceTheAdvertisingIdIsKnown) {
    struct LateId : engine::LocalDevicePlugin {
        std::string id;
        std::string AdvertisingId() override { return id; }
    };
    // The test keeps its own pointer to the installed plugin, so it can supply the id later, after
    // Start has already run without one.
    auto device = std::make_shared<LateId>();
    engine::Device::Install(device);
    decant::LogInstallApi::ResetForTests();
    decant::GameHelper::Start();
    Frames(2);
    EXPECT_TRUE(server.Hits().empty());
    EXPECT_TRUE(decant::GameHelper::AdvertisingIdPoll()) << "still waiting";
    device->id = "ad-id-1234";
    EXPECT_FALSE(decant::GameHelper::AdvertisingIdPoll());
    Frames(2);
    ASSERT_EQ(server.Hits().size(), 1u);
    EXPECT_NE(server.Hits()[0].target.find("idfa=ad-id-1234"), std::string::npos);
    EXPECT_FALSE(decant::GameHelper::AdvertisingIdPoll()) << "asked once only";
    engine::Device::Install(env.device);
    // Drops the singleton's state from this run, so that it does not carry over into the next
    // test.
    decant::LogInstallApi::ResetForTests();
}

}  // namespace
