// The class registry and the event payload holder.
#include "common/registry/DynObject.h"
#include "common/registry/DynAny.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

namespace {

// Creation by name runs init() and hands the object out only if that returns true. The class is
// counted as a Ref and found as a DynObject, so the cases cross between the two with dynamic_cast.
class RegFirst : public eng::Ref, public DynObject {
    DYN_DECLARE_CLASS(RegFirst)
    bool init() { return true; }
};
// Differs from RegFirst only in type, which lets a case tell whose creation function ran.
class RegSecond : public eng::Ref, public DynObject {
    DYN_DECLARE_CLASS(RegSecond)
    bool init() { return true; }
};
// Its set-up always fails.
class RegFailing : public eng::Ref, public DynObject {
    DYN_DECLARE_CLASS(RegFailing)
    bool init() { return false; }
};

} // namespace

// These put the classes into the registry before the cases run; no case registers them itself.
DYN_IMPLEMENT_CLASS(RegFirst)
DYN_IMPLEMENT_CLASS(RegSecond)
DYN_IMPLEMENT_CLASS(RegFailing)

namespace {

class DynObjectTest : public ::testing::Test {
protected:
    // Each case starts with an empty pool, whatever the cases before it created.
    void SetUp() override { eng::AutoreleasePool::current().drain(); }
    // The pool goes first, so that objects left by the case are released while the director still
    // exists.
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        eng::Director::destroyInstance();
    }
};

TEST_F(DynObjectTest, CreatesARegisteredClassByItsName) {
    DynObject* o = DynObject::createDynObject("RegFirst");
    ASSERT_NE(o, nullptr);
    EXPECT_NE(dynamic_cast<RegFirst*>(o), nullptr);
    EXPECT_EQ(o->getClassInfo(), &RegFirst::_classInfo);
    EXPECT_EQ(o->getClassInfo()->name, "RegFirst");
}

TEST_F(DynObjectTest, TheFirstRegistrationOfANameWins) {
    // Pairs the first class's name with the second one's creation function, so a wrong winner
    // shows in the type of the object made. It is static because the registry keeps the address of
    // a record beyond this case.
    static DynClassInfo duplicate("RegFirst", &RegSecond::createObject);
    Register(&duplicate);
    // A null record must be passed over without harm.
    DynObject::Register(nullptr);
    EXPECT_EQ(DynObject::findClassInfo("RegFirst"), &RegFirst::_classInfo);
    DynObject* o = DynObject::createDynObject("RegFirst");
    EXPECT_NE(dynamic_cast<RegFirst*>(o), nullptr);
    EXPECT_EQ(dynamic_cast<RegSecond*>(o), nullptr);
}

TEST_F(DynObjectTest, AFailedSetUpReturnsNothingAndLeavesNoObject) {
    const std::size_t before = eng::Ref::liveCount();
    EXPECT_EQ(DynObject::createDynObject("RegFailing"), nullptr);
    // Checked without draining the pool: the failed object has to be gone on return, not waiting
    // for automatic release.
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

// A record without a creation function can be registered but makes nothing. "regfirst" shows that
// upper and lower case count.
TEST_F(DynObjectTest, UnknownNamesAndRecordsWithoutCreationGiveNothing) {
    static DynClassInfo noCreate("RegNoCreate", nullptr);
    Register(&noCreate);
    EXPECT_EQ(DynObject::createDynObject("HomeLayer"), nullptr);
    EXPECT_EQ(DynObject::createDynObject("RegNoCreate"), nullptr);
    EXPECT_EQ(DynObject::createDynObject("regfirst"), nullptr);
    EXPECT_EQ(DynObject::createDynObject(""), nullptr);
}

TEST_F(DynObjectTest, CreatedObjectsAreUnderAutomaticRelease) {
    const std::size_t before = eng::Ref::liveCount();
    DynObject* o = DynObject::createDynObject("RegSecond");
    ASSERT_NE(o, nullptr);
    // The pool holds the only reference, so draining it destroys the object and the count returns
    // to its start.
    EXPECT_TRUE(eng::AutoreleasePool::current().contains(dynamic_cast<eng::Ref*>(o)));
    EXPECT_EQ(eng::Ref::liveCount(), before + 1);
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

TEST_F(DynObjectTest, TheBaseIsRegisteredAndMadeBare) {
    DynObject* o = DynObject::createDynObject("DynObject");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->getClassInfo()->name, "DynObject");
    // The bare base is not a Ref, so no pool can own it and the caller has to delete it.
    delete o;
}

// get() gives null for any type but the one held, with no conversion between int and float. An
// empty holder reports void as its type.
TEST(DynAnyTest, HoldsTheFourPayloadKindsAndChecksTheType) {
    const DynAny i(7), f(2.5f), v2(eng::Vec2{1, 2}), v3(eng::Vec3{1, 2, 3}), none;
    EXPECT_EQ(i.value<int>(), 7);
    EXPECT_EQ(f.value<float>(), 2.5f);
    EXPECT_EQ(v2.value<eng::Vec2>(), (eng::Vec2{1, 2}));
    EXPECT_EQ(v3.value<eng::Vec3>(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(i.type(), typeid(int));
    EXPECT_EQ(i.get<float>(), nullptr);
    EXPECT_EQ(f.get<int>(), nullptr);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.type(), typeid(void));
    EXPECT_EQ(none.get<int>(), nullptr);
}

TEST(DynAnyTest, CopiesCloneTheHolder) {
    DynAny a(eng::Vec2{3, 4});
    DynAny b = a;
    a = DynAny(5);
    EXPECT_EQ(b.value<eng::Vec2>(), (eng::Vec2{3, 4}));
    EXPECT_EQ(a.value<int>(), 5);
    b = a;
    EXPECT_EQ(b.value<int>(), 5);
    // Equal values at different addresses: each holder owns its own copy, so changing one leaves
    // the other alone.
    EXPECT_NE(a.get<int>(), b.get<int>());
}

} // namespace
