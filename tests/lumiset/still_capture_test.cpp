// Reading the still out through libTessvid's capture-filter calls, against a stand-in filter:
// a still that never becomes ready is given up after two seconds of the platform's clock, and a
// ready one is copied out part by part until the filter has nothing more.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_fixture.h"
#include "shell/still_capture.h"
#include "win/com.h"
#include "win/kernel.h"

namespace dialogtest {
namespace {

// A capture filter's property interface with a still of `still` bytes, ready or not.
class StandInFilter final : public IKsPropertySet {
  public:
    // Decides the DWORD the status read reports; left false, it keeps ReadStill polling until it
    // gives up.
    bool ready = false;
    std::vector<std::uint8_t> still;
    // The number of still bytes already handed out; each data read continues from here.
    std::size_t cursor = 0;
    // Lets a test compare the number of status polls with the number of clock pauses.
    int statusReads = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IKsPropertySet || id == IID_IUnknown) {
            *out = static_cast<IKsPropertySet*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed and nothing is ever deleted, because the filter is a fixture member and
    // not heap-owned.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Set(REFGUID, DWORD, LPVOID, DWORD, LPVOID, DWORD) override {
        return S_OK;
    }
    // Property id 2 answers the saved status as a DWORD of 1 or 0. Any other id copies up to
    // length bytes from cursor onward, so repeated reads walk the still in parts.
    HRESULT STDMETHODCALLTYPE Get(REFGUID, DWORD id, LPVOID, DWORD, LPVOID data, DWORD length,
                                  DWORD* returned) override {
        if (id == 2) { // the saved status
            ++statusReads;
            const DWORD saved = ready ? 1 : 0;
            std::memcpy(data, &saved, sizeof saved);
            *returned = sizeof saved;
            return S_OK;
        }
        // Once cursor reaches the end, n is 0 and zero bytes are returned, which tells the reader
        // the filter has nothing more.
        const std::size_t n = std::min<std::size_t>(length, still.size() - cursor);
        std::memcpy(data, still.data() + cursor, n);
        cursor += n;
        *returned = static_cast<DWORD>(n);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID, DWORD, DWORD*) override { return S_OK; }
};

class StillCaptureTest : public DialogTest {
  protected:
    // The library is loaded and bound before each test. TearDown unbinds it before FreeLibrary, so
    // capture holds nothing from a freed module.
    void SetUp() override {
        DialogTest::SetUp();
        module = LoadLibraryA(kTessvidPath.c_str());
        ASSERT_NE(module, nullptr);
        capture.Bind(module);
    }
    void TearDown() override {
        capture.Unbind();
        if (module != nullptr) {
            FreeLibrary(module);
        }
        DialogTest::TearDown();
    }

    HMODULE module = nullptr;
    CStillCapture capture;
    StandInFilter filter;
};

// All pauses must be kPollMs long and together add up to exactly kReadyWithinMs. The status must
// be read once more than there are pauses: once at the start and once after each pause.
TEST_F(StillCaptureTest, AStillNeverReadyIsGivenUpAfterTwoSecondsOfTheClock) {
    clock->clearPauses();
    const std::uint64_t start = clock->nowMs();
    EXPECT_FALSE(capture.ReadStill(&filter));
    EXPECT_EQ(clock->nowMs() - start, CStillCapture::kReadyWithinMs);
    EXPECT_EQ(clock->pauseCount(CStillCapture::kPollMs), clock->pauseCount());
    EXPECT_EQ(filter.statusReads, static_cast<int>(clock->pauseCount()) + 1);
}

TEST_F(StillCaptureTest, AReadyStillIsCopiedWholeAcrossParts) {
    filter.ready = true;
    // 200 KiB plus 7 bytes, so the last part is not full; the i * 31 byte pattern makes a
    // misplaced or repeated part show up.
    filter.still.resize(200 * 1024 + 7);
    for (std::size_t i = 0; i < filter.still.size(); ++i) {
        filter.still[i] = static_cast<std::uint8_t>(i * 31);
    }
    const auto read = capture.ReadStill(&filter);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, filter.still);
    // A still that is ready at once must be read without a single pause.
    EXPECT_EQ(clock->pauseCount(), 0u);
}

TEST_F(StillCaptureTest, WithoutTheLibraryNothingIsReadAndNothingWaits) {
    // Even with a ready still, an unbound capture must refuse both calls and never wait.
    capture.Unbind();
    filter.ready = true;
    filter.still.assign(10, 1);
    EXPECT_FALSE(capture.ReadStill(&filter));
    EXPECT_FALSE(capture.SetFreeze(&filter, true));
    EXPECT_EQ(clock->pauseCount(), 0u);
}

} // namespace
} // namespace dialogtest
