/*
 * Checks the order and timing of the hooks an engine calls on components, from scene load through
 * frames to destruction. Most tests share a World: its Recorder components write each hook into
 * one journal, the test moves the clock with RunFrame or RunFrames, and Take hands over what was
 * heard since the last look. The later tests use an Engine directly, with small components of
 * their own. Since whole journals are often compared, a change in hook order between objects fails
 * here as well as a missing hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

// Records every hook it hears into a shared journal as "<object>.<hook>".
struct Recorder : Component {
  // Null until AddRecorder fills it in; hooks heard before that leave no trace.
  std::vector<std::string>* journal = nullptr;
  void Note(const char* hook) {
    if (journal) journal->push_back(name() + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

struct World {
  std::vector<std::string> journal;  // outlives the engine: the scene's last hooks write to it
  Engine engine;
  // The registered lambda keeps its own copy of build but points back at this World, so a World
  // must stay in place once loaded. A failed ASSERT_TRUE returns from Load only; the calling test
  // would go on.
  void Load(const std::function<void(Scene&, std::vector<std::string>&)>& build) {
    engine.RegisterScene("test", [this, build](Scene& s) { build(s, journal); });
    ASSERT_TRUE(engine.LoadScene("test"));
  }
  Scene& scene() { return *engine.activeScene(); }
  // Leaves the journal empty, so the next comparison sees only the hooks that came after this
  // call.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

// The journal is set after AddComponent has returned. An Awake that ran inside AddComponent would
// go unrecorded, so the first test's expected Awake lines also show that waking waits until the
// object is built.
Recorder* AddRecorder(Scene& s, const std::string& name, std::vector<std::string>& j, Transform* parent = nullptr) {
  auto* r = s.CreateObject(name, parent)->AddComponent<Recorder>();
  r->journal = &j;
  return r;
}

}  // namespace

TEST(Lifecycle, SceneLoadWakesAllThenFirstFrameStartsBeforeTicks) {
  World w;
  w.Load([](Scene& s, auto& j) {
    AddRecorder(s, "a", j);
    AddRecorder(s, "b", j);
  });
  // Awake and OnEnable come as a pair for each object; it is not every Awake first and then every
  // OnEnable.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  // Two frames of 1/60 s owe one physics tick in the second frame.
  w.engine.RunFrame(1.0 / 60.0);
  // Within a frame the hooks go phase by phase: both Starts, then both Updates, then both
  // LateUpdates, each in creation order.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
  w.engine.RunFrame(1.0 / 60.0);
  // The physics tick comes before Update, and Start is not heard a second time.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                                                "b.LateUpdate"}));
}

TEST(Lifecycle, InactiveAtLoadWakesAtFirstActivation) {
  World w;
  GameObject* sleeper = nullptr;
  w.Load([&](Scene& s, auto& j) {
    auto* r = AddRecorder(s, "sleeper", j);
    sleeper = &r->gameObject();
    // Turned off while the scene is still being built, so the load finds it inactive and must not
    // wake it.
    sleeper->SetActive(false);
  });
  w.engine.RunFrames(3);
  EXPECT_TRUE(w.Take().empty());
  sleeper->SetActive(true);
  // No frame runs between SetActive and this check: the hooks are called within SetActive itself.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"sleeper.Awake", "sleeper.OnEnable"}));
  sleeper->SetActive(false);
  sleeper->SetActive(true);
  // Awake is heard once in a lifetime; turning off and on again brings only the OnDisable and
  // OnEnable pair.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"sleeper.OnDisable", "sleeper.OnEnable"}));
  w.engine.RunFrame(1.0 / 60.0);
  // Start was still owed, since no frame had run while the object was active.
  EXPECT_EQ(w.Take().front(), "sleeper.Start");
}

TEST(Lifecycle, ParentDeactivationReachesChildrenAndDisabledComponentDoesNotTick) {
  World w;
  Recorder* child = nullptr;
  Recorder* parent = nullptr;
  w.Load([&](Scene& s, auto& j) {
    parent = AddRecorder(s, "parent", j);
    child = AddRecorder(s, "child", j, &parent->transform());
  });
  w.engine.RunFrame(1.0 / 60.0);
  w.Take();
  parent->gameObject().SetActive(false);
  // The parent hears it before its child.
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"parent.OnDisable", "child.OnDisable"}));
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  // The child's own flag is untouched; only the answer that counts its ancestors changes. That is
  // how it comes back when the parent does.
  EXPECT_TRUE(child->gameObject().activeSelf());
  parent->gameObject().SetActive(true);
  w.Take();
  // This turns off the component, not its object, which stays active under an active parent.
  child->SetEnabled(false);
  EXPECT_EQ(w.Take(), (std::vector<std::string>{"child.OnDisable"}));
  w.engine.RunFrame(1.0 / 60.0);
  // rfind with position 0 matches only at the start of the line, so npos means the line is not the
  // child's. The parent's lines are still expected in this journal.
  for (const auto& line : w.Take()) EXPECT_EQ(line.rfind("child.", 0), std::string::npos) << line;
}

TEST(Lifecycle, DestroyIsDeferredToEndOfFrameAndClearsRefs) {
  World w;
  Recorder* victim = nullptr;
  w.Load([&](Scene& s, auto& j) {
    victim = AddRecorder(s, "victim", j);
    AddRecorder(s, "kid", j, &victim->transform());
  });
  w.engine.RunFrame(1.0 / 60.0);
  w.Take();
  // The raw victim pointer dangles once the object is gone, so what follows the destroying frame
  // asks these refs instead.
  Ref<GameObject> ref(&victim->gameObject());
  Ref<Recorder> compRef(victim);
  w.scene().Destroy(&victim->gameObject());
  EXPECT_TRUE(ref);  // still there until the end of the frame
  EXPECT_NE(w.scene().Find("victim"), nullptr);
  w.engine.RunFrame(1.0 / 60.0);
  auto j = w.Take();
  // It still ticked in that frame, then both objects went.
  EXPECT_NE(std::find(j.begin(), j.end(), "victim.Update"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "victim.OnDestroy"), j.end());
  // Only the victim was passed to Destroy; its child goes with it.
  EXPECT_NE(std::find(j.begin(), j.end(), "kid.OnDestroy"), j.end());
  EXPECT_FALSE(ref);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(w.scene().Find("kid"), nullptr);
}

TEST(Lifecycle, DestroyAfterDelayUsesGameTime) {
  World w;
  GameObject* obj = nullptr;
  w.Load([&](Scene& s, auto&) { obj = s.CreateObject("temp"); });
  Ref<GameObject> ref(obj);
  w.scene().Destroy(obj, 0.5f);
  w.engine.RunFrames(29);  // 0.483 s
  EXPECT_TRUE(ref);
  // 31 frames make 0.517 s, past the 0.5 s delay. Frame 30 is left unchecked because it falls
  // right on the limit, where rounding of the summed time could decide.
  w.engine.RunFrames(2);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, APassingEffectIsMadeWhereAskedAndGoesAfterItsTime) {
  World w;
  GameObject* holder = nullptr;
  w.Load([&](Scene& s, auto&) { holder = s.CreateObject("holder"); });
  const TemplateRef puff = MakeTemplate("Puff", [](Scene& s) { return s.CreateObject("Puff"); });
  // Two forms of the call: one takes a position and rotation, the other a parent to hang from.
  // Both copies get the same 0.5 s to live.
  Ref<GameObject> free(w.scene().InstantiateFor(puff, Vector3(1.0f, 2.0f, 3.0f), math::Identity(), 0.5f));
  Ref<GameObject> held(w.scene().InstantiateFor(puff, &holder->transform(), 0.5f));
  ASSERT_TRUE(free);
  ASSERT_TRUE(held);
  EXPECT_EQ(free->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(held->transform().parent(), &holder->transform());
  // A null template yields a null object rather than a crash.
  EXPECT_EQ(w.scene().InstantiateFor(nullptr, Vector3(0.0f), math::Identity(), 0.5f), nullptr);
  w.engine.RunFrames(29);  // 0.483 s
  EXPECT_TRUE(free);
  EXPECT_TRUE(held);
  w.engine.RunFrames(2);
  EXPECT_FALSE(free);
  EXPECT_FALSE(held);
}

TEST(Lifecycle, UnloadDestroysEverythingAndClearsPublishedRefs) {
  World w;
  // Static, so it outlives the World as a globally published manager would. Were it not cleared on
  // unload, it would point at a destroyed component.
  static Ref<Recorder> published;
  w.Load([&](Scene& s, auto& j) { published = AddRecorder(s, "manager", j); });
  EXPECT_TRUE(published);
  w.engine.RegisterScene("other", [](Scene&) {});
  // Called outside a frame, the load happens at once; no RunFrame is needed before the checks.
  w.engine.LoadScene("other");
  EXPECT_FALSE(published);
  auto j = w.Take();
  EXPECT_NE(std::find(j.begin(), j.end(), "manager.OnDestroy"), j.end());
}

TEST(Lifecycle, LoadRequestedDuringFrameHappensAtItsEnd) {
  Engine e;
  int builtOther = 0;
  e.RegisterScene("first", [](Scene& s) { s.CreateObject("x"); });
  e.RegisterScene("second", [&](Scene&) { ++builtOther; });
  e.LoadScene("first");
  struct Loader : Component {
    void Update() override { engine().LoadScene("second"); }
  };
  e.activeScene()->Find("x")->AddComponent<Loader>();
  e.RunFrame(1.0 / 60.0);
  // The first scene was still the one ticking when Update asked for the load; by the time RunFrame
  // returns, the second has been built exactly once.
  EXPECT_EQ(builtOther, 1);
  EXPECT_EQ(e.activeScene()->name(), "second");
  EXPECT_FALSE(e.LoadScene("missing"));
  EXPECT_TRUE(e.log().Contains("missing"));
}

TEST(Lifecycle, OnlyComponentsThatUseAHookHearIt) {
  // Passive components (colliders, texts ...) cost nothing per frame; the ones that tick keep
  // ticking in wake order, also when they are added and removed during a frame.
  Engine e;
  std::vector<std::string> heard;
  struct Passive : Component {};
  struct Ticker : Component {
    std::vector<std::string>* out = nullptr;
    void Update() override { out->push_back(name()); }
  };
  struct Spawner : Component {
    std::vector<std::string>* out = nullptr;
    int frames = 0;
    void Update() override {
      // The new Ticker gets its out pointer only after AddComponent returns, and its Update uses
      // it unchecked. This works because an object added during a frame is first ticked in the
      // next one.
      if (++frames == 2) scene().CreateObject("late")->AddComponent<Ticker>()->out = out;
      if (frames == 4)
        if (GameObject* t = scene().Find("first")) scene().Destroy(t);
    }
  };
  e.RegisterScene("s", [&](Scene& s) {
    for (int i = 0; i < 100; ++i) s.CreateObject("p" + std::to_string(i))->AddComponent<Passive>();
    s.CreateObject("first")->AddComponent<Ticker>()->out = &heard;
    s.CreateObject("spawner")->AddComponent<Spawner>()->out = &heard;
  });
  e.LoadScene("s");
  e.RunFrames(6);
  // Frame by frame: 1 first; 2 first, while late is being made; 3 first, late; 4 first, late, with
  // first destroyed at the end; 5 late; 6 late.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "first", "late", "first", "late", "late", "late"}));
}

// activeInHierarchy is kept, not walked: after every step of a run of activations and moves
// (while the scene is built and after), each object's answer is its own and its ancestors' flags.
TEST(Lifecycle, ActiveInHierarchyFollowsEveryActivationAndMove) {
  Engine engine;
  std::vector<GameObject*> objs;
  // Works out the reference answer from the activeSelf flags alone, up the parent chain, so it
  // shares nothing with the kept value it is compared to.
  auto walked = [](const GameObject* o) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
      if (!t->gameObject().activeSelf()) return false;
    return true;
  };
  auto check = [&](const char* step) {
    for (const GameObject* o : objs) EXPECT_EQ(o->activeInHierarchy(), walked(o)) << step << ": " << o->name();
  };
  // a > b > c > d, and e beside them.
  engine.RegisterScene("tree", [&](Scene& s) {
    GameObject* a = s.CreateObject("a");
    GameObject* b = s.CreateObject("b", &a->transform());
    GameObject* c = s.CreateObject("c", &b->transform());
    GameObject* d = s.CreateObject("d", &c->transform());
    GameObject* e = s.CreateObject("e");
    objs = {a, b, c, d, e};
    b->SetActive(false);  // while the scene is built
    check("built with b off");
  });
  engine.LoadScene("tree");
  GameObject *a = objs[0], *b = objs[1], *c = objs[2], *d = objs[3], *e = objs[4];
  check("loaded");
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  // The steps run in order and each starts from the state the one before left, so moving or
  // dropping one changes what the later ones test.
  const Step steps[] = {
      {"b on", [&] { b->SetActive(true); }},
      {"a off", [&] { a->SetActive(false); }},
      {"c off under an inactive a", [&] { c->SetActive(false); }},
      {"a on, c still off", [&] { a->SetActive(true); }},
      {"d moved under e", [&] { d->transform().SetParent(&e->transform()); }},
      {"e off", [&] { e->SetActive(false); }},
      {"b, on, with c below, moved under inactive e", [&] { b->transform().SetParent(&e->transform()); }},
      {"b back under a", [&] { b->transform().SetParent(&a->transform()); }},
      {"c moved under inactive e", [&] { c->transform().SetParent(&e->transform()); }},
      {"c on under inactive e", [&] { c->SetActive(true); }},
      {"c back to the root", [&] { c->transform().SetParent(nullptr); }},
      {"e on", [&] { e->SetActive(true); }},
      {"e moved under a, a off", [&] {
         // The move comes first, so that turning a off has to reach e, and d below it, through the
         // new parent.
         e->transform().SetParent(&a->transform());
         a->SetActive(false);
       }},
      {"a off again (no change)", [&] { a->SetActive(false); }},
  };
  for (const Step& s : steps) {
    s.act();
    check(s.what);
  }
  EXPECT_FALSE(d->activeInHierarchy()) << "d hangs from e, under a, which is off";
  // c was turned on while under the inactive e, so its move to the root is what made it active; a
  // being off no longer concerns it.
  EXPECT_TRUE(c->activeInHierarchy());
}
