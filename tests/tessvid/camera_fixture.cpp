/*
 * Gives camera tests a small window whose queue the test drains itself with PeekMessage, and a
 * fixture that installs the camera driver before each test and unloads it afterwards. `take` waits
 * for a given number of one message, while `takeQueued` drains only what is there now. `inputsOf`
 * and `allInputs` read the driver's request log, oldest first.
 */
#include "camera_fixture.h"

#include <chrono>
#include <thread>

namespace tessvidtest {

namespace {
constexpr const char* kClassName = "TessvidTestWindow";
}

MessageWindow::MessageWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    window_ =
        CreateWindowExA(0, kClassName, "test", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window_, nullptr);
}

MessageWindow::~MessageWindow() {
    DestroyWindow(window_);
}

// Busy-polls with a yield between empty peeks. Whatever arrived before the guard is returned, and
// a short count fails the test without aborting it.
std::vector<MSG> MessageWindow::take(UINT message, std::size_t count) {
    std::vector<MSG> taken;
    // Only a guard against a hang: a flood under ThreadSanitizer on a busy machine is slow.
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(180);
    while (taken.size() < count && std::chrono::steady_clock::now() < guard) {
        MSG msg;
        if (PeekMessageA(&msg, window_, message, message, PM_REMOVE)) {
            taken.push_back(msg);
        } else {
            std::this_thread::yield();
        }
    }
    EXPECT_EQ(taken.size(), count);
    return taken;
}

// Does not wait; it returns an empty vector when nothing of that number is queued.
std::vector<MSG> MessageWindow::takeQueued(UINT message) {
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageA(&msg, window_, message, message, PM_REMOVE)) {
        taken.push_back(msg);
    }
    return taken;
}

// Settling and then clearing keeps the install's own requests out of each test's log.
void CameraTest::SetUp() {
    ASSERT_TRUE(glimmercam::install());
    glimmercam::test::settle();
    glimmercam::test::clearRequests();
}

// Faults a test set are cleared before the driver is unloaded.
void CameraTest::TearDown() {
    glimmercam::test::clearFaults();
    glimmercam::test::unload();
}

std::vector<Bytes> CameraTest::inputsOf(std::uint32_t code) {
    std::vector<Bytes> inputs;
    for (const auto& request : glimmercam::test::requests()) {
        if (request.code == code) {
            inputs.push_back(request.input);
        }
    }
    return inputs;
}

std::vector<Bytes> CameraTest::allInputs() {
    std::vector<Bytes> inputs;
    for (const auto& request : glimmercam::test::requests()) {
        inputs.push_back(request.input);
    }
    return inputs;
}

} // namespace tessvidtest
