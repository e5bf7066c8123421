// Shared set-up of the thumb-wheel tests: the dialog's fixture with the recording stand-in for
// the thumb-wheel library recorded where the installer records the real one. The fixture keeps
// the stand-in loaded itself, so that what it saw can be read after the program unloads it.
#pragma once

#include "dialog_fixture.h"
#include "fake_turnix.h"

namespace wheeltest {

inline const std::string kFakeTurnixPath = FAKE_TURNIX_PATH;
inline const std::string kTurnixPath = TURNIX_LIBRARY_PATH;
inline const std::string kPartialTurnixPath = FAKE_TURNIX_PARTIAL_PATH;

class WheelTest : public dialogtest::DialogTest {
  protected:
    void TearDown() override;

    // Records `path` under "Turnix.dll" and loads it to read its record.
    void installWheel(const std::string& path = kFakeTurnixPath);
    // Records `path` under "Turnix.dll" only.
    static void recordWheelPath(const std::string& path);
    faketurnix::State& wheel() { return *state_; }

    // Sends the wheel's message to the dialog as the library posts it.
    static LRESULT send(CCameraDlg& dialog, DWORD code, DWORD data);
    // The id of the control that holds the keyboard focus, 0 for none.
    static int focusId();
    static int page(const CCameraDlg& dialog);
    static int sliderPosition(const CCameraDlg& dialog, int id);

  private:
    HMODULE module_ = nullptr;
    faketurnix::State* state_ = nullptr;
};

} // namespace wheeltest
