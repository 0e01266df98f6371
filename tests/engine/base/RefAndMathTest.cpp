// Reference counting with the per-frame pool, owning pointers, the clock's
// wall-time readings, and the affine transform algebra the scene graph uses.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Counts its own destructions through a counter the test owns, which must outlive the object.
// create() hands the creation reference to the pool, so its caller gets a borrowed pointer that
// lasts until the next drain unless a RefPtr holds it.
class Thing : public Ref {
public:
    explicit Thing(int* destroyed) : _destroyed(destroyed) {}
    static Thing* create(int* destroyed) {
        auto* t = new Thing(destroyed);
        t->autorelease();
        return t;
    }
    ~Thing() override { ++*_destroyed; }

private:
    int* _destroyed = nullptr;
};

struct RefTest : ::testing::Test {
    // Empties the shared pool of anything earlier cases left, so that a drain here only affects
    // this case's objects.
    void SetUp() override { AutoreleasePool::current().drain(); }
    int destroyed = 0;
};

TEST_F(RefTest, PoolGivesBackTheCreationReferenceAtTheDrain) {
    // The live count covers the whole program, so it is compared with its value at the start.
    const std::size_t base = Ref::liveCount();
    Thing* loose = Thing::create(&destroyed);
    RefPtr<Thing> kept = Thing::create(&destroyed);
    EXPECT_EQ(Ref::liveCount(), base + 2);
    EXPECT_TRUE(AutoreleasePool::current().contains(loose));
    AutoreleasePool::current().drain();
    // The pool held the only reference to `loose`, which dies; `kept` had two and goes down to
    // one.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(Ref::liveCount(), base);
}

TEST_F(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNext) {
    class Chain : public Ref {
    public:
        explicit Chain(int* d) : _d(d) {}
        // This adds an object to the pool at the very moment the pool is being emptied.
        ~Chain() override { Thing::create(_d); } // made while the pool drains
        int* _d;
    };
    (new Chain(&destroyed))->autorelease();
    AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 0);
    // The new object waits in the pool, so a destructor that creates objects cannot keep a single
    // drain going forever.
    EXPECT_EQ(AutoreleasePool::current().size(), 1u);
    AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RefTest, RefPtrCopiesMovesAndSelfAssigns) {
    RefPtr<Thing> a = Thing::create(&destroyed);
    // With the pool's reference gone, the counts below come from the RefPtrs alone.
    AutoreleasePool::current().drain();
    RefPtr<Thing> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // A move hands the reference over: b ends up empty and the count stays at 2, for a and c.
    RefPtr<Thing> c = std::move(b);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->getReferenceCount(), 2u);
    c = c; // self-assignment keeps the object
    c = c.get();
    EXPECT_EQ(a->getReferenceCount(), 2u);
    c = std::move(c);
    EXPECT_EQ(destroyed, 0);
    a.reset();
    c = nullptr;
    EXPECT_EQ(destroyed, 1);
    {
        RefPtr<Thing> adopted = adopt(new Thing(&destroyed)); // not pooled: the pointer owns it
        EXPECT_EQ(adopted->getReferenceCount(), 1u);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RefTest, TrackingTellsAnObjectFromAnotherLaterAtTheSameAddress) {
    // Created before tracking starts, so it has serial 0 and is never reported alive, although it
    // exists.
    RefPtr<Thing> untracked = adopt(new Thing(&destroyed));
    Ref::setTracking(true);
    EXPECT_EQ(untracked->getSerial(), 0u);
    EXPECT_FALSE(Ref::isAlive(untracked.get(), 0));

    RefPtr<Thing> a = adopt(new Thing(&destroyed));
    RefPtr<Thing> b = adopt(new Thing(&destroyed));
    const Ref* where = a.get();
    // Saved now, because the object cannot be asked once it is gone.
    const std::uint64_t serial = a->getSerial();
    EXPECT_NE(serial, 0u);
    EXPECT_NE(serial, b->getSerial());
    EXPECT_TRUE(Ref::isAlive(where, serial));
    a.reset();
    EXPECT_FALSE(Ref::isAlive(where, serial));
    // The allocator may well hand the same address to the next object: it is another one.
    RefPtr<Thing> next = adopt(new Thing(&destroyed));
    EXPECT_FALSE(Ref::isAlive(where, serial));
    EXPECT_TRUE(Ref::isAlive(next.get(), next->getSerial()));
    Ref::setTracking(false);
    // With tracking off even a live object is not reported alive, so callers cannot rely on
    // isAlive() then.
    EXPECT_FALSE(Ref::isAlive(next.get(), next->getSerial()));
}

TEST(ClockTest, WallTimeIsTheEpochPlusGameTime) {
    Clock clock;
    clock.setEpochMilliseconds(1'700'000'000'123);
    clock.advance(2.5);
    // 2.5 s is 2500 ms, and 123 + 2500 = 2623; the reading in seconds drops the 623 ms.
    EXPECT_EQ(clock.wallMilliseconds(), 1'700'000'002'623);
    EXPECT_EQ(clock.wallSeconds(), 1'700'000'002);
    for (int i = 0; i < 60; ++i)
        clock.advance(1.0 / 60.0);
    // Sixty steps of 1/60 s may not add up to exactly one second, yet the reading must not lose a
    // millisecond to the rounding.
    EXPECT_EQ(clock.wallMilliseconds(), 1'700'000'003'623);
}

TEST(AffineTransformTest, CompositionAppliesTheInnerFirstAndInverts) {
    const AffineTransform move = AffineTransform::translation(10, 20);
    const AffineTransform scale = AffineTransform::scale(2, 3);
    // The right-hand transform applies first: (1, 1) scales to (2, 3) and moves to (12, 23). The
    // other way round it moves to (11, 21) and scales to (22, 63).
    EXPECT_TRUE((move * scale).apply({1, 1}).fuzzyEquals({12, 23}));
    EXPECT_TRUE((scale * move).apply({1, 1}).fuzzyEquals({22, 63}));
    // The determinant is 0.5 x 0.2 + 0.8 x 1.3 = 1.14, not zero, so an inverse exists.
    const AffineTransform t{0.5f, -0.8f, 1.3f, 0.2f, 7, -4};
    const Vec2 p{3, -9};
    EXPECT_TRUE(t.inverse().apply(t.apply(p)).fuzzyEquals(p));
    EXPECT_TRUE((t * t.inverse()).apply(p).fuzzyEquals(p));
    // This maps (x, y) to (y, -x): x runs from 0 to 2 and y from -4 to 0, and the result is given
    // from its lowest corner with a positive size.
    const Rect r = AffineTransform{0, -1, 1, 0, 0, 0}.applyRect({0, 0, 4, 2}); // a quarter turn
    EXPECT_EQ(r, Rect(0, -4, 2, 4));
}

} // namespace
