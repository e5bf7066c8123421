// Loading, binding and unloading, and the guarded wrappers with a library that lacks some of
// the entry points.
#include <set>

#include "binding_fixture.h"
#include "platform/clock.h"

namespace bindingtest {
namespace {

TsCamera* fakeHandle() {
    return reinterpret_cast<TsCamera*>(std::uintptr_t{0x1234});
}

// Every operation answers its default and calls nothing when nothing is bound.
void expectInert(CCameraLibrary& library) {
    EXPECT_FALSE(library.OpenCamera(nullptr, 0));
    library.CloseCamera();
    EXPECT_FALSE(library.CheckAvailable());
    EXPECT_FALSE(library.CheckReady());
    EXPECT_EQ(library.WaitReadyAndGetDirection(), 0);
    EXPECT_EQ(library.EnableMirror(TRUE), 0u);
    library.SetHFlip(TRUE);
    library.RestoreOverlayDefault();
    EXPECT_EQ(library.GetBrightness(), 0);
    EXPECT_EQ(library.GetContrast(), 0);
    EXPECT_EQ(library.GetHue(), 0);
    EXPECT_EQ(library.GetColor(), 0);
    EXPECT_EQ(library.GetSharpness(), 0);
    EXPECT_EQ(library.GetPictureMode(), 0);
    EXPECT_EQ(library.GetWhiteBalance(), 0);
    EXPECT_EQ(library.GetExposure(), 0);
    EXPECT_EQ(library.SetDefaultRequest(1), 0);
    EXPECT_EQ(library.camera(), nullptr);
}

class LibraryBindingTest : public BindingTest {};

TEST_F(LibraryBindingTest, UnboundObjectIsInertAndUnbindAnswersFalse) {
    platform::ScopedVirtualClock clock;
    EXPECT_FALSE(library.UnbindLibrary());
    EXPECT_EQ(library.module(), nullptr);
    for (std::size_t slot = 0; slot < kEntryPointCount; ++slot)
        EXPECT_FALSE(library.isSlotBound(slot));
    expectInert(library);
    EXPECT_EQ(clock->pauseCount(), 0u);
}

TEST_F(LibraryBindingTest, FailedBindLeavesEverySlotNull) {
    EXPECT_FALSE(library.BindLibrary()) << "nothing recorded";
    storeLibraryPath((root() / "nowhere.so").string());
    EXPECT_FALSE(library.BindLibrary()) << "file missing";
    EXPECT_EQ(library.module(), nullptr);
    expectInert(library);
}

TEST_F(LibraryBindingTest, BindsExactlyTheNamesTheLibraryExports) {
    bind(kFakeWithoutReadyPath);
    const std::set<std::string> exported = {"TS_Open",
                                            "TS_Close",
                                            "TS_GetBrightness",
                                            "TS_SetBrightness",
                                            "TS_SetHue",
                                            "TS_SetColor",
                                            "TS_SetSharpness",
                                            "TS_SetPictureMode",
                                            "TS_SetWhiteBalance",
                                            "TS_SetExposure",
                                            "TS_SetDefaultRequest",
                                            "TS_GetCameraDirection",
                                            "TS_SetHFlip",
                                            "TS_IsCameraAvailable"};
    for (std::size_t slot = 0; slot < kEntryPointCount; ++slot) {
        SCOPED_TRACE(kEntryPointNames[slot]);
        EXPECT_EQ(library.isSlotBound(slot), exported.count(kEntryPointNames[slot]) == 1);
    }
    // Missing ones make no call and answer their defaults.
    EXPECT_EQ(library.GetContrast(), 0);
    EXPECT_EQ(library.SetContrast(5), 0);
    EXPECT_EQ(library.ApplyContrast(5), 0);
    EXPECT_EQ(library.EnableMirror(TRUE), 0u);
    library.RestoreOverlayDefault();
    EXPECT_TRUE(fake().calls.empty());
}

TEST_F(LibraryBindingTest, EntryPointTableIsInBindingOrder) {
    ASSERT_EQ(kEntryPointNames.size(), 39u);
    EXPECT_STREQ(kEntryPointNames[0], "TS_Open");
    EXPECT_STREQ(kEntryPointNames[28], "TS_SetDefaultRequest");
    EXPECT_STREQ(kEntryPointNames[34], "TS_SetMirrorInObverse");
    EXPECT_STREQ(kEntryPointNames[38], "TS_IsCameraAvailable");
    // Each name is bound into its own slot: a library that exports all of them fills all 39.
    bind(kTessvidPath);
    for (std::size_t slot = 0; slot < kEntryPointCount; ++slot)
        EXPECT_TRUE(library.isSlotBound(slot)) << kEntryPointNames[slot];
    const std::set<std::string> unique(kEntryPointNames.begin(), kEntryPointNames.end());
    EXPECT_EQ(unique.size(), kEntryPointCount);
}

TEST_F(LibraryBindingTest, OpenCloseAndUnbindKeepTheHandleAsDescribed) {
    bind(kFakeWithoutReadyPath);
    fake().openResult = fakeHandle();
    ASSERT_TRUE(library.OpenCamera(nullptr, 0));
    EXPECT_EQ(library.camera(), fakeHandle());
    library.CloseCamera();
    ASSERT_EQ(fake().count("TS_Close"), 1u);
    EXPECT_EQ(fake().calls.back().handle, fakeHandle());
    EXPECT_EQ(library.camera(), fakeHandle()) << "closing keeps the stale handle";

    // A null answer from TS_Open is stored too.
    fake().openResult = nullptr;
    EXPECT_FALSE(library.OpenCamera(nullptr, 0));
    EXPECT_EQ(library.camera(), nullptr);

    fake().openResult = fakeHandle();
    ASSERT_TRUE(library.OpenCamera(nullptr, 0));
    EXPECT_TRUE(library.UnbindLibrary());
    EXPECT_EQ(library.module(), nullptr);
    EXPECT_EQ(library.camera(), nullptr);
    for (std::size_t slot = 0; slot < kEntryPointCount; ++slot)
        EXPECT_FALSE(library.isSlotBound(slot));
    EXPECT_FALSE(library.UnbindLibrary());
}

TEST_F(LibraryBindingTest, WithoutTheOpenEntryPointTheHandleStaysUnchanged) {
    bind(kFakeWithoutOpenPath);
    EXPECT_FALSE(library.OpenCamera(nullptr, 0));
    EXPECT_EQ(library.camera(), nullptr);
    EXPECT_TRUE(fake().calls.empty());
}

TEST_F(LibraryBindingTest, ReadinessPollWithoutTheReadyEntryPointAsksTheDirectionAtOnce) {
    platform::ScopedVirtualClock clock;
    bind(kFakeWithoutReadyPath);
    fake().direction = 0x102;
    EXPECT_EQ(library.WaitReadyAndGetDirection(), 0x02) << "low byte of the direction";
    EXPECT_EQ(fake().count("TS_GetCameraDirection"), 1u);
    EXPECT_EQ(clock->pauseCount(), 0u) << "the program adds no pause of its own";
}

TEST_F(LibraryBindingTest, ReadinessPollStopsWhenReadyOrAfter100Polls) {
    platform::ScopedVirtualClock clock;
    bind(kFakeCompletePath);
    fake().readyFromCall = 3;
    library.WaitReadyAndGetDirection();
    EXPECT_EQ(fake().count("TS_GetCameraReady"), 3u);
    EXPECT_EQ(fake().calls.back().name, "TS_GetCameraDirection");

    fake().calls.clear();
    fake().readyFromCall = 0;
    fake().direction = 0;
    EXPECT_EQ(library.WaitReadyAndGetDirection(), 0);
    EXPECT_EQ(fake().count("TS_GetCameraReady"), 100u);
    EXPECT_EQ(fake().count("TS_GetCameraDirection"), 1u) << "asked even when never ready";
    EXPECT_EQ(clock->pauseCount(), 0u);
}

TEST_F(LibraryBindingTest, WithoutTheDirectionEntryPointNothingIsPolled) {
    bind(kFakeWithoutOpenPath);
    EXPECT_EQ(library.WaitReadyAndGetDirection(), 0);
    EXPECT_EQ(fake().count("TS_GetCameraReady"), 0u);
}

TEST_F(LibraryBindingTest, ShellWrappersPassTheirArgumentsThrough) {
    bind(kFakeWithoutReadyPath);
    fake().openResult = fakeHandle();
    ASSERT_TRUE(library.OpenCamera(nullptr, 0));
    EXPECT_TRUE(library.CheckAvailable());
    EXPECT_FALSE(library.CheckReady()) << "not bound";
    library.SetHFlip(TRUE);
    fake().brightness = 0x1FF;
    EXPECT_EQ(library.GetBrightness(), 0xFF) << "truncated to a byte";
    const auto& calls = fake().calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[1].name, "TS_IsCameraAvailable");
    EXPECT_EQ(calls[2].name, "TS_SetHFlip");
    EXPECT_EQ(calls[2].value, TRUE);
    EXPECT_EQ(calls[3].handle, fakeHandle());
}

} // namespace
} // namespace bindingtest
