// Shared set-up of the main dialog's tests: the program's resources and messages, an
// application object named like the shipped program, the camera installed with libTessvid
// recorded where the installer records it, and ways to run the dialog and answer its boxes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glimmercam/records.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "shell/camera_dialog.h"
#include "support/fresh_root.h"
#include "win/windows.h"

namespace dialogtest {

inline const std::string kTessvidPath = TESSVID_LIBRARY_PATH;

// One register write the camera saw: register and value.
struct RegisterWrite {
    int reg;
    int value;
    friend bool operator==(const RegisterWrite&, const RegisterWrite&) = default;
};

class DialogTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The camera on the platform root and libTessvid's path in the registry.
    void installCamera();
    // Only the library's path: no camera, so the library reports none available.
    static void recordLibraryPath();
    // Stores a number in the camera driver's parameters key of the platform family in force.
    static void storeDriverParameter(const char* name, DWORD value);
    // Removes the camera driver's parameters key altogether.
    static void removeDriverParameters();

    // Runs the dialog modally; `act` runs inside its loop once it is up and must end it.
    INT_PTR runDialog(CCameraDlg& dialog, std::function<void()> act);
    // Queues an action for the next modal loop of this thread (a message box's, say).
    static void whileModal(std::function<void()> act);
    // Closes the message box that is up now with its OK, reading its caption and text first.
    struct BoxSeen {
        std::string caption;
        std::string text;
    };
    void answerBox();
    std::vector<BoxSeen> boxes;

    // Handles every queued message (paints included) of this thread.
    static void pump();
    // Switches the panel's page as a click on its tab does: the tab control's notification.
    static void selectPage(CCameraDlg& dialog, int page);
    // Runs the rest of the test with LC_ALL set to `locale`; the old value comes back after it.
    void useLocale(const char* locale);
    // The register writes the camera saw since the last clear, in order.
    static std::vector<RegisterWrite> registerWrites();
    static void clearRequests();

    static std::string text(HWND window);
    static std::string itemText(const CWnd& dialog, int id);
    static bool visible(const CWnd& dialog, int id);
    static RECT windowRect(HWND window);

    platform::ScopedVirtualClock clock;

  private:
    std::optional<std::optional<std::string>> savedLocale_;
};

// A window position value of the user's key; nothing when it is missing or not a number.
std::optional<LONG> storedPosition(const char* name);

} // namespace dialogtest
