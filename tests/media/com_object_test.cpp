// The COM helpers: interface identifiers, ComObject and ComPtr.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/com_object.h"
#include "platform/com_ptr.h"
#include "support/fresh_root.h"

namespace {

// Test interfaces: a greeter, a louder one that extends it, and an unrelated counter.
struct IGreeter : IUnknown {
    STDMETHOD_(int, Greet)() = 0;

  protected:
    // The destructor is protected, so no caller can delete an object through an interface pointer.
    // Lifetime ends only through Release.
    ~IGreeter() = default;
};
struct ILoudGreeter : IGreeter {
    STDMETHOD_(int, Shout)() = 0;

  protected:
    ~ILoudGreeter() = default;
};
struct ICounter : IUnknown {
    STDMETHOD_(int, Count)() = 0;

  protected:
    ~ICounter() = default;
};

// These are made-up identifiers for the test interfaces. IID_INobody belongs to no interface at
// all, so every object must refuse it.
const IID IID_IGreeter = {0x6A1E0001, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 1}};
const IID IID_ILoudGreeter = {0x6A1E0002, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 2}};
const IID IID_ICounter = {0x6A1E0003, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 3}};
const IID IID_INobody = {0x6A1E0004, 0x1111, 0x4222, {0x83, 0x33, 0, 0, 0, 0, 0, 4}};

} // namespace

// Each test interface is declared with its base and IID. Greeter below lists only ILoudGreeter,
// yet the tests expect it to answer IGreeter through this base.
PLATFORM_COM_INTERFACE(IGreeter, IUnknown, IID_IGreeter);
PLATFORM_COM_INTERFACE(ILoudGreeter, IGreeter, IID_ILoudGreeter);
PLATFORM_COM_INTERFACE(ICounter, IUnknown, IID_ICounter);

namespace {

using platform::ComPtr;

// Each destruction adds one to the caller's int, which must outlive the object. The tests read
// that int to see exactly when the last reference went.
class Greeter final : public platform::ComObject<ILoudGreeter, ICounter> {
  public:
    explicit Greeter(int* destroyed) : destroyed_(destroyed) {}
    ~Greeter() override { ++*destroyed_; }

    int STDMETHODCALLTYPE Greet() override { return 1; }
    int STDMETHODCALLTYPE Shout() override { return 2; }
    int STDMETHODCALLTYPE Count() override { return 3; }

  private:
    int* destroyed_;
};

// A plain counter, and an object that hands it out for ICounter through queryOther.
class Counter final : public platform::ComObject<ICounter> {
  public:
    int STDMETHODCALLTYPE Count() override { return 30; }
};
// Lists only IGreeter. ICounter is served by a separate Counter object that Delegating owns.
class Delegating final : public platform::ComObject<IGreeter> {
  public:
    int STDMETHODCALLTYPE Greet() override { return 10; }
    // The field holds one reference to part for as long as the Delegating object lives.
    ComPtr<Counter> part = platform::makeComObject<Counter>();

  protected:
    // Called for IIDs outside the list. ICounter is forwarded to part, so the pointer returned is
    // part's and reports part's Count of 30. Any other IID gets E_NOINTERFACE.
    HRESULT queryOther(REFIID iid, void** object) override {
        return iid == IID_ICounter ? part->QueryInterface(iid, object) : E_NOINTERFACE;
    }
};

// Writes the registry form: eight, four and four hex digits, then the eight Data4 bytes split two
// and six. The 38 characters plus the terminator fit in 40.
std::string text(const GUID& g) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buffer;
}

using ComObjectTest = testsupport::PlatformTest;

TEST_F(ComObjectTest, InterfaceIdentifiersHaveTheirStandardValues) {
    EXPECT_EQ(text(IID_IUnknown), "{00000000-0000-0000-C000-000000000046}");
    EXPECT_EQ(text(IID_IKsPropertySet), "{31EFAC30-515C-11D0-A9AA-00AA0061BE93}");
}

TEST_F(ComObjectTest, QueryInterfaceAnswersTheListedInterfacesAndThoseTheyExtend) {
    int destroyed = 0;
    {
        ComPtr<Greeter> greeter = platform::makeComObject<Greeter>(&destroyed);
        IUnknown* identity = greeter->identity();
        struct Case {
            const IID* iid;
            HRESULT expected;
        };
        const Case cases[] = {{&IID_IUnknown, S_OK},
                              {&IID_IGreeter, S_OK},
                              {&IID_ILoudGreeter, S_OK},
                              {&IID_ICounter, S_OK},
                              {&IID_IKsPropertySet, E_NOINTERFACE},
                              {&IID_INobody, E_NOINTERFACE}};
        for (const Case& c : cases) {
            // Primed with a non-null value so that a failing query is seen to clear it.
            void* object = reinterpret_cast<void*>(1);
            // Asked through the second interface, so the answer must not depend on the entry.
            ICounter* entry = greeter.get();
            EXPECT_EQ(entry->QueryInterface(*c.iid, &object), c.expected) << text(*c.iid);
            if (c.expected != S_OK) {
                EXPECT_EQ(object, nullptr);
                continue;
            }
            ASSERT_NE(object, nullptr);
            auto* unknown = static_cast<IUnknown*>(object);
            void* again = nullptr;
            unknown->QueryInterface(IID_IUnknown, &again);
            EXPECT_EQ(again, identity) << "one identity, whichever interface is asked";
            // Both queries added a reference, and both are given back so the count checked below
            // is exact.
            static_cast<IUnknown*>(again)->Release();
            unknown->Release();
        }
        // The pointers handed out are of the asked type.
        EXPECT_EQ(greeter.as<IGreeter>()->Greet(), 1);
        EXPECT_EQ(greeter.as<ILoudGreeter>()->Shout(), 2);
        EXPECT_EQ(greeter.as<ICounter>()->Count(), 3);
        // as<> yields an empty pointer for an interface the object does not answer.
        EXPECT_FALSE(greeter.as<IKsPropertySet>());
        EXPECT_EQ(greeter->QueryInterface(IID_IGreeter, nullptr), E_POINTER);

        // Every reference taken above was given back.
        EXPECT_EQ(greeter->AddRef(), 2u);
        EXPECT_EQ(greeter->Release(), 1u);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ComObjectTest, InterfacesOutsideTheListComeFromQueryOther) {
    auto delegating = platform::makeComObject<Delegating>();
    ComPtr<ICounter> counter = delegating.as<ICounter>();
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->Count(), 30);
    // ILoudGreeter is neither in the list nor handled by queryOther.
    EXPECT_FALSE(delegating.as<ILoudGreeter>());
    EXPECT_EQ(delegating.as<IGreeter>()->Greet(), 10);
}

// Counts traced: make 1, copy 2, move 2, base 3, counter 4, so AddRef gives 5. After base.reset,
// the three holders plus the AddRef give 4.
TEST_F(ComObjectTest, TheObjectEndsWithItsLastReferenceWhoeverHoldsIt) {
    int destroyed = 0;
    ComPtr<ICounter> counter;
    {
        ComPtr<Greeter> greeter = platform::makeComObject<Greeter>(&destroyed);
        ComPtr<Greeter> copy = greeter;          // +1
        ComPtr<Greeter> moved = std::move(copy); // no change
        ComPtr<IGreeter> base = moved;           // +1, converted
        counter = greeter.as<ICounter>();        // +1
        EXPECT_EQ(greeter->AddRef(), 5u);
        EXPECT_EQ(greeter->Release(), 4u);
        base.reset();
        EXPECT_EQ(greeter->AddRef(), 4u);
        greeter->Release();

        IGreeter* raw = ComPtr<IGreeter>(greeter).detach(); // a reference now held by raw
        // adopt takes raw's reference without adding one. The holders are then greeter, moved,
        // counter and adopted, so AddRef gives 5.
        ComPtr<IGreeter> adopted = ComPtr<IGreeter>::adopt(raw);
        EXPECT_EQ(greeter->AddRef(), 5u);
        greeter->Release();
    }
    EXPECT_EQ(destroyed, 0) << "the counter still holds it";
    ComPtr<ICounter> other;
    // other takes its own reference, so clearing counter leaves one reference and the object lives
    // on.
    counter->QueryInterface(IID_ICounter, other.putVoid());
    counter = nullptr;
    EXPECT_EQ(destroyed, 0);
    *other.put() = nullptr; // put() lets go of what the pointer held
    EXPECT_EQ(destroyed, 1);
}

// Each lambda holds its own copy of greeter and takes and drops two references per round. The
// copies go when the threads end, so after the joins only greeter remains and AddRef gives 2.
TEST_F(ComObjectTest, ReferencesTakenAndGivenBackOnManyThreadsEndTheObjectOnce) {
    int destroyed = 0;
    {
        ComPtr<Greeter> greeter = platform::makeComObject<Greeter>(&destroyed);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([greeter] {
                for (int i = 0; i < 10000; ++i) {
                    ComPtr<ICounter> counter = greeter.as<ICounter>();
                    ComPtr<Greeter> copy = greeter;
                }
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(greeter->AddRef(), 2u);
        greeter->Release();
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
