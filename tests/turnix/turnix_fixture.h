// The thumb-wheel library as the program uses it: loaded by path, its seven entry points bound
// by name, a connection opened for a window of the test that records every "OrvoTurnix" code.
#pragma once

#include <string>
#include <vector>

#include "support/fresh_root.h"
#include "turnix/turnix.h"
#include "win/kernel.h"
#include "win/user.h"

namespace turnixtest {

struct Code {
    WPARAM code;
    LPARAM data;
    bool operator==(const Code&) const = default;
};
void PrintTo(const Code& code, std::ostream* out);

// A descriptor's texts and entries, kept alive as the program keeps them.
struct ListData {
    explicit ListData(std::vector<std::string> texts, DWORD current = 0, DWORD ring = 1);
    std::vector<std::string> texts;
    std::string caption = "Vistrel";
    std::vector<OtListEntry> entries;
    OtListDescriptor descriptor{};
};

struct HintData {
    explicit HintData(std::string name);
    std::string name, detail, up = "+", down = "-", confirm = "OK";
    OtHint descriptor{};
};

// The twelve panel items and the four command buttons.
ListData itemList(DWORD current = 0);
ListData buttonList();

class TurnixTest : public testsupport::PlatformTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Opens with the empty hint, then hands over the item list and the button list, as the
    // program does when its dialog starts.
    void openAsProgram();
    // Binds the seven names of `module`.
    void bind();
    HWND status() const;
    // A point inside the status window's client area: its `line` (from 0) below the caption.
    POINT linePoint(int line) const;
    POINT captionPoint() const;
    // Dispatches what is queued; answers the codes that reached the test window since the last
    // call.
    std::vector<Code> codes();

    using OpenFn = DWORD (*)(HWND, DWORD, const void*);
    using ConnectionFn = DWORD (*)(DWORD);
    using ChangeFn = DWORD (*)(DWORD, DWORD, const void*);
    using ItemFn = DWORD (*)(DWORD, DWORD);

    HMODULE module = nullptr;
    OpenFn open = nullptr;
    ConnectionFn close = nullptr;
    ChangeFn change = nullptr;
    ChangeFn changeOnShift = nullptr;
    ItemFn defaultItem = nullptr;
    ItemFn defaultItemOnShift = nullptr;
    ConnectionFn launchState = nullptr;

    HWND target = nullptr;
    DWORD connection = 0;
    ListData items = itemList();
    ListData buttons = buttonList();
    HintData emptyHint{""};
};

// Takes and dispatches whatever is queued on this thread.
void pump();

} // namespace turnixtest
