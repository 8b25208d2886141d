// A level load keeps the board's tubes and resets them: a kept tube must look and behave exactly as
// a freshly built one, whatever the last level left on it (a pour cut short, a completion tick).
#include "game_fixture.h"

#include <sstream>

#include "app/assets/assets.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "puzzle/decorate.h"

namespace puzzletest {
namespace {

// Everything of a tube that the screen, the taps and the rules read, as text (a failure shows where).
std::string Fingerprint(const Tube& t) {
    std::ostringstream out;
    auto walk = [&](auto& self, const engine::GameObject& o) -> void {
        const auto& tr = o.transform();
        const glm::vec3 p = tr.LocalPosition(), s = tr.LocalScale();
        const glm::quat q = tr.LocalRotation();
        out << o.Name() << " active " << o.activeSelf() << " at " << p.x << ',' << p.y << ',' << p.z
            << " rot " << q.w << ',' << q.x << ',' << q.y << ',' << q.z << " scale " << s.x << ',' << s.y
            << ',' << s.z << '\n';
        if (auto* mr = o.GetComponent<engine::MeshRenderer>())
            for (const auto& m : mr->sharedMaterials) {
                out << "  queue " << m->renderQueue << " colour " << m->color.r << ',' << m->color.a;
                for (const auto& [k, v] : m->Floats()) out << ' ' << k << '=' << v;
                for (const auto& [k, tex] : m->Textures())
                    out << ' ' << k << '=' << (tex ? tex->Name() : "-");
                out << '\n';
            }
        if (auto* sr = o.GetComponent<engine::SpriteRenderer>())
            out << "  sprite " << (sr->sprite ? sr->sprite->name : "-") << " alpha " << sr->color.a << '\n';
        if (auto* ps = o.GetComponent<engine::ParticleSystem>())
            out << "  particles " << ps->Particles().size() << " playing " << ps->isPlaying() << '\n';
        if (auto* box = o.GetComponent<engine::BoxCollider>()) out << "  collider " << box->enabled << '\n';
        for (const auto& c : o.Children()) self(self, *c);
    };
    walk(walk, t.gameObject());
    return out.str();
}

class TubeReuse : public GameTest {
  protected:
    void Load(int n, const Board& data) {
        Board require(data.size(), std::vector<int32_t>(4, 0));
        WriteLevel(dataDir, false, n, data, require);
        Enter(false, n);
        ASSERT_EQ(lm().tubes.size(), data.size());
    }
    std::vector<std::string> Fingerprints() {
        std::vector<std::string> out;
        for (Tube* t : lm().tubes) out.push_back(Fingerprint(*t));
        return out;
    }
    int ActiveBoardTubes() {
        int n = 0;
        for (Tube* t : scene->FindAll<Tube>())
            if (!t->isReq) ++n;
        return n;
    }
};

const Board kBoard = {{2, 2, 2, 0}, {2, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0}};

TEST_F(TubeReuse, RestartAfterACompletionAndDuringAPourGivesTubesAsTheFirstLoadHadThem) {
    Load(5, kBoard);
    const auto fresh = Fingerprints();
    const std::vector<Tube*> first = lm().tubes;
    Pour(1, 0);  // completes tube 0: its tick shows
    ASSERT_TRUE(lm().tubes[0]->tick->gameObject().activeSelf());
    Tap(2);
    Tap(3);
    Frames(20);  // tilted, raised render queues, the stream running
    ASSERT_TRUE(lm().isMove());

    lm().LoadLevel(5);
    Frames(1);
    EXPECT_EQ(lm().tubes, first) << "the tubes were rebuilt rather than kept";
    const auto again = Fingerprints();
    for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(again[i], fresh[i]) << "tube " << i;

    // And the kept board plays: the pour cut short can be made again.
    Pour(2, 3);
    EXPECT_EQ(Colours(2), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Colours(3), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(TubeReuse, SmallerBoardLeavesTheOtherTubesInactiveAndABiggerOneUsesThemAgain) {
    Load(5, kBoard);
    Load(6, {{1, 2, 0, 0}, {2, 1, 0, 0}, {1, 2, 0, 0}});
    Frames(1);
    EXPECT_EQ(ActiveBoardTubes(), 3);
    for (int i = 0; i < 3; ++i) {
        Tap(i);  // every tube of the board answers, none of the parked ones is in the way
        EXPECT_TRUE(Lifted(i)) << "tube " << i;
        Tap(i);
    }
    Load(5, kBoard);
    Frames(1);
    EXPECT_EQ(ActiveBoardTubes(), 5);
    Pour(1, 0);
    EXPECT_EQ(Colours(0), (std::vector<int32_t>{2, 2, 2, 2}));
}

TEST_F(TubeReuse, ANewSkinBuildsTubesOfThatSkin) {
    Load(5, kBoard);
    const Tube* old = lm().tubes[0];
    PrefsUtils::CurrentTubeId(2);
    lm().LoadLevel(5);
    Frames(1);
    EXPECT_NE(lm().tubes[0], old);
    for (Tube* t : lm().tubes)
        EXPECT_EQ(t->gameObject().Find("glass")->GetComponent<engine::MeshRenderer>()->mesh,
                  decant::assets::TubeGlassMesh(2));
    EXPECT_EQ(ActiveBoardTubes(), 5);
}

}  // namespace
}  // namespace puzzletest
