// The install report: sent until confirmed, a bounded number of refusals, one failed request per run.
#include <memory>
#include <string>

#include "backend/log_install_api.h"
#include "backend_fixture.h"

using backendtest::BackendTest;
using decant::LogInstallApi;

namespace {

// Checks the install report through the requests the server recorded and the number kept under
// key_is_check_install: 10 means confirmed, and smaller values count refusals. That number
// outlasts a run, while isRequesting lives in the singleton, so ResetForTests plays the part of a
// new start of the game.
class InstallReport : public BackendTest {
  protected:
    LogInstallApi& api() { return LogInstallApi::Instance(); }
    int State() const { return engine::Prefs::GetInt("key_is_check_install", 0); }
};

TEST_F(InstallReport, AConfirmedReportIsNeverSentAgain) {
    api().check();
    Frames(1);
    ASSERT_EQ(server.Hits().size(), 1u);
    EXPECT_EQ(server.Hits()[0].method, "GET");
    EXPECT_EQ(server.Hits()[0].target,
              "/install?package_name=org.decant.game&idfa=" + DeviceId() + "&country=");
    EXPECT_EQ(State(), 10);
    EXPECT_TRUE(LogHas("mysdk: api check install ok"));
    // Clears what the singleton remembers, so only the stored 10 can hold back the second check.
    LogInstallApi::ResetForTests();  // a later run
    api().check();
    Frames(1);
    EXPECT_EQ(server.Hits().size(), 1u);
}

// The request itself succeeds, but status 0 is a refusal. The first one stores 1 and leads to a
// second request; the next stores 2, and no third follows in the remaining frames.
TEST_F(InstallReport, RefusalsAreCountedAndEndTheReport) {
    server.On("/install", {.body = "{\"status\":0,\"message\":\"later\"}"});
    api().check();
    Frames(4);
    EXPECT_EQ(server.Hits().size(), 2u);
    EXPECT_EQ(State(), 2);
    EXPECT_TRUE(LogHas("mysdk: api check install status err"));
    EXPECT_TRUE(LogHas("mysdk: api check install re check ischeck=1"));
}

TEST_F(InstallReport, OnlyStatesBelowTwoSend) {
    for (int state : {0, 1, 2, 3, 10}) {
        // A failed request blocks further ones in the same run, so without this reset state 1
        // would send nothing after state 0.
        LogInstallApi::ResetForTests();
        engine::Prefs::SetInt("key_is_check_install", state);
        server.On("/install", {.status = 503});
        const size_t before = server.Hits().size();
        api().check();
        Frames(1);
        EXPECT_EQ(server.Hits().size() - before, state < 2 ? 1u : 0u) << "state " << state;
    }
}

TEST_F(InstallReport, AFailedRequestEndsItForThisRunOnly) {
    server.On("/install", {.status = 404});
    api().check();
    Frames(1);
    EXPECT_TRUE(LogHas("mysdk: api check install err="));
    // The flag stays set after the failure, which stops the second check; the stored state is
    // still 0, so a later run may send.
    EXPECT_TRUE(api().isRequesting);
    api().check();
    Frames(1);
    EXPECT_EQ(server.Hits().size(), 1u);
    EXPECT_EQ(State(), 0);
}

TEST_F(InstallReport, NothingIsSentWithoutAnAdvertisingId) {
    struct NoId : engine::LocalDevicePlugin {
        std::string id;
        std::string AdvertisingId() override { return id; }
    };
    for (const char* id : {"", "abc"}) {
        auto device = std::make_shared<NoId>();
        device->id = id;
        engine::Device::Install(device);
        LogInstallApi::ResetForTests();
        api().check();
        Frames(1);
        EXPECT_TRUE(server.Hits().empty()) << id;
        EXPECT_FALSE(api().isRequesting);
    }
    // The plugin is global, so the fixture's own device is put back.
    engine::Device::Install(env.device);
}

}  // namespace
