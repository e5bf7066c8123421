// The COM runtime: apartments, classes through the registry, server modules, task memory and
// GUID texts.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "capturesink/capture_sink.h"
#include "platform/com_ptr.h"
#include "platform/media/interfaces.h"
#include "platform/media/registration.h"
#include "platform/media/test_hooks.h"
#include "support/fresh_root.h"
#include "win/kernel.h"
#include "win/ole.h"

namespace {

using platform::ComPtr;

// A class ID that no test installs, so it starts unregistered. The module tests register it
// against chosen paths.
const CLSID kUnknownClass = {
    0x1B2C3D4E, 0x5F60, 0x4718, {0x89, 0x9A, 0xAB, 0xBC, 0xCD, 0xDE, 0xEF, 0x01}};

// Every test here starts with the thread's first CoInitialize, which must give S_OK, and ends with
// the matching CoUninitialize.
class ComRuntimeTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
    void TearDown() override { CoUninitialize(); }

    // Finds the platform library's path from the address of one of its functions.
    static std::string platformLibrary() {
        return platform::media::modulePathOf(reinterpret_cast<void*>(&CoCreateInstance));
    }
};

using ComApartmentTest = testsupport::PlatformTest;

// Uses the plain fixture so it can count initialisations itself. The count goes 1, then 2, is
// unchanged by the refused model change, then drops back to 1 and then 0. Creation works only
// while the count is above zero.
TEST_F(ComApartmentTest, CountsInitialisationsPerThreadAndKeepsItsModel) {
    // A non-null start, so the failure is seen to clear the out-pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    // Another thread has an apartment of its own, of its own model.
    std::thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CoUninitialize();
    }).join();
    CoUninitialize();
    // Still initialised once: creation works.
    ComPtr<IGraphBuilder> graph;
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               graph.putVoid()),
              S_OK);
    // Released before the last CoUninitialize ends the apartment.
    graph.reset();
    CoUninitialize();
    EXPECT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               graph.putVoid()),
              CO_E_NOTINITIALIZED);
}

// Creation needs a registry entry. An unknown ID fails, and the sink's class exists only between
// capturesink::install and unregisterServer.
TEST_F(ComRuntimeTest, ClassesNotInTheRegistryAreNotRegistered) {
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    // The sink's class before and after its installer ran, and after it is taken away.
    ComPtr<IBaseFilter> sink;
    EXPECT_EQ(CoCreateInstance(capturesink::kClass, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                               sink.putVoid()),
              REGDB_E_CLASSNOTREG);
    ASSERT_TRUE(capturesink::install());
    EXPECT_EQ(CoCreateInstance(capturesink::kClass, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                               sink.putVoid()),
              S_OK);
    // The sink is released before its class is taken away.
    sink.reset();
    ASSERT_TRUE(platform::media::unregisterServer(capturesink::kClass));
    EXPECT_EQ(CoCreateInstance(capturesink::kClass, nullptr, CLSCTX_INPROC, IID_IBaseFilter,
                               sink.putVoid()),
              REGDB_E_CLASSNOTREG);
}

TEST_F(ComRuntimeTest, CreatesRegisteredClassesFromTheirModule) {
    ASSERT_TRUE(capturesink::install());
    // Both the exact in-process server context and the wider CLSCTX_INPROC find the registered
    // module.
    for (DWORD context : {CLSCTX_INPROC_SERVER, CLSCTX_INPROC}) {
        ComPtr<IBaseFilter> sink;
        ASSERT_EQ(CoCreateInstance(capturesink::kClass, nullptr, context, IID_IBaseFilter,
                                   sink.putVoid()),
                  S_OK)
            << context;
        CLSID clsid{};
        ASSERT_EQ(sink->GetClassID(&clsid), S_OK);
        EXPECT_TRUE(clsid == capturesink::kClass);
        // The object is really the module's: its own interface answers.
        void* statistics = nullptr;
        // The statistics reference is released at once, because only the success of the query
        // matters.
        ASSERT_EQ(sink->QueryInterface(capturesink::kStatisticsInterface, &statistics), S_OK);
        static_cast<IUnknown*>(statistics)->Release();
    }
}

// Each case must fail and clear the out-pointer. The class is not found for a local-server
// context, an outer object asks for aggregation the sink refuses, and a missing interface gives
// E_NOINTERFACE.
TEST_F(ComRuntimeTest, RefusesWhatItCannotDo) {
    ASSERT_TRUE(capturesink::install());
    struct Case {
        const char* what;
        LPUNKNOWN outer;
        DWORD context;
        const IID* iid;
        HRESULT expected;
    };
    // Any live object will do as the would-be outer unknown.
    ComPtr<IGraphBuilder> outer;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC, IID_IGraphBuilder,
                               outer.putVoid()),
              S_OK);
    const Case cases[] = {
        {"no in-process context", nullptr, CLSCTX_LOCAL_SERVER, &IID_IBaseFilter,
         REGDB_E_CLASSNOTREG},
        {"aggregation", outer.get(), CLSCTX_INPROC, &IID_IUnknown, CLASS_E_NOAGGREGATION},
        {"an interface it lacks", nullptr, CLSCTX_INPROC, &IID_IVideoWindow, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(CoCreateInstance(capturesink::kClass, c.outer, c.context, *c.iid, &object),
                  c.expected)
            << c.what;
        EXPECT_EQ(object, nullptr) << c.what;
    }
    // A null out-pointer gives E_INVALIDARG here, whereas QueryInterface gives E_POINTER.
    EXPECT_EQ(CoCreateInstance(capturesink::kClass, nullptr, CLSCTX_INPROC, IID_IUnknown, nullptr),
              E_INVALIDARG);
}

// The same class ID is registered for each path in turn, the second replacing the first. A file
// that does not exist gives CO_E_DLLNOTFOUND, and one that loads but serves no class objects gives
// CO_E_ERRORINDLL.
TEST_F(ComRuntimeTest, ReportsModulesThatCannotServe) {
    struct Case {
        const char* what;
        std::string path;
        HRESULT expected;
    };
    const Case cases[] = {
        {"missing module", (root() / "nowhere.so").string(), CO_E_DLLNOTFOUND},
        // A library that is no COM server: no DllGetClassObject.
        {"no class object", platformLibrary(), CO_E_ERRORINDLL},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(platform::media::registerInprocServer(kUnknownClass, "test", c.path));
        void* object = nullptr;
        EXPECT_EQ(CoCreateInstance(kUnknownClass, nullptr, CLSCTX_INPROC, IID_IUnknown, &object),
                  c.expected)
            << c.what;
        EXPECT_EQ(object, nullptr);
    }
}

// Asks the sink module's DllCanUnloadNow as each holder comes and goes. It answers S_OK only when
// no factory, no object and no server lock is alive.
TEST_F(ComRuntimeTest, AModuleCanUnloadOnlyWhenNothingOfItIsAlive) {
    ASSERT_TRUE(capturesink::install());
    const std::string path =
        platform::media::modulePathOf(reinterpret_cast<void*>(&capturesink::install));
    // This load exists only to reach the module's export, and FreeLibrary at the end gives it
    // back.
    HMODULE module = LoadLibraryA(path.c_str());
    ASSERT_NE(module, nullptr);
    auto canUnload =
        reinterpret_cast<LPFNCANUNLOADNOW>(GetProcAddress(module, DLL_CAN_UNLOAD_NOW_NAME));
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_OK);

    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(capturesink::kClass, CLSCTX_INPROC, nullptr, IID_IClassFactory,
                               factory.putVoid()),
              S_OK);
    EXPECT_EQ(canUnload(), S_FALSE) << "a live factory holds the module";
    ComPtr<IBaseFilter> sink;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IBaseFilter, sink.putVoid()), S_OK);
    // The lock is taken before the factory is released, so the module stays held even after the
    // sink goes.
    factory->LockServer(TRUE);
    factory.reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "a live object and a lock hold it";
    sink.reset();
    EXPECT_EQ(canUnload(), S_FALSE) << "the lock holds it";
    // A fresh factory is fetched only to undo the lock, since the first factory was already
    // released.
    ASSERT_EQ(CoGetClassObject(capturesink::kClass, CLSCTX_INPROC, nullptr, IID_IClassFactory,
                               factory.putVoid()),
              S_OK);
    factory->LockServer(FALSE);
    factory.reset();
    EXPECT_EQ(canUnload(), S_OK);
    FreeLibrary(module);
}

// liveObjects counts the objects alive. Each built-in class must raise it while alive and return
// it to the starting value once its only reference goes.
TEST_F(ComRuntimeTest, TheFrameworksOwnClassesNeedNoRegistration) {
    const long before = platform::media::liveObjects();
    struct Case {
        const CLSID* clsid;
        const IID* iid;
    };
    const Case cases[] = {
        {&CLSID_FilterGraph, &IID_IGraphBuilder},
        {&CLSID_FilterGraph, &IID_IMediaControl},
        {&CLSID_CaptureGraphBuilder, &IID_ICaptureGraphBuilder},
        {&CLSID_SystemDeviceEnum, &IID_ICreateDevEnum},
        {&CLSID_VideoRenderer, &IID_IVideoWindow},
        {&CLSID_SmartTee, &IID_IBaseFilter},
    };
    for (const Case& c : cases) {
        IUnknown* object = nullptr;
        ASSERT_EQ(CoCreateInstance(*c.clsid, nullptr, CLSCTX_INPROC_SERVER, *c.iid,
                                   reinterpret_cast<void**>(&object)),
                  S_OK)
            << platform::media::guidText(*c.clsid);
        EXPECT_GT(platform::media::liveObjects(), before);
        // Release returning 0 shows that the runtime kept no reference of its own.
        EXPECT_EQ(object->Release(), 0u) << "the caller held the only reference";
    }
    EXPECT_EQ(platform::media::liveObjects(), before);
}

// The registry form is 38 characters plus the terminator, so 39 slots succeed and return 39 while
// 38 slots return 0. Reading accepts lower-case hex.
TEST_F(ComRuntimeTest, GuidsReadAndWriteInTheRegistryForm) {
    OLECHAR text[39];
    ASSERT_EQ(StringFromGUID2(CLSID_VideoInputDeviceCategory, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{860BB310-5D01-11D0-BD3B-00A0C911CE86}");
    EXPECT_EQ(StringFromGUID2(CLSID_VideoInputDeviceCategory, text, 38), 0);
    CLSID back{};
    ASSERT_EQ(CLSIDFromString(u"{860bb310-5d01-11d0-bd3b-00a0c911ce86}", &back), S_OK);
    EXPECT_TRUE(back == CLSID_VideoInputDeviceCategory);
    // Rejected forms: empty text, no braces, one digit short, a non-hex digit, and trailing text.
    for (const char16_t* bad :
         {u"", u"860BB310-5D01-11D0-BD3B-00A0C911CE86", u"{860BB310-5D01-11D0-BD3B-00A0C911CE8}",
          u"{860BB310-5D01-11D0-BD3B-00A0C911CE8G}", u"{860BB310-5D01-11D0-BD3B-00A0C911CE86}x"}) {
        EXPECT_EQ(CLSIDFromString(bad, &back), CO_E_CLASSSTRING);
    }
}

TEST_F(ComRuntimeTest, TaskMemoryIsSharedAcrossComponents) {
    auto* block = static_cast<char*>(CoTaskMemAlloc(16));
    ASSERT_NE(block, nullptr);
    block[15] = 'x';
    // Growing the block keeps its first 16 bytes, so the byte at index 15 survives.
    block = static_cast<char*>(CoTaskMemRealloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[15], 'x');
    CoTaskMemFree(block);
    // Freeing a null pointer is allowed.
    CoTaskMemFree(nullptr);
    // A zero-size request still returns a non-null block, which is freed like any other.
    void* empty = CoTaskMemAlloc(0);
    EXPECT_NE(empty, nullptr);
    CoTaskMemFree(empty);
}

} // namespace
