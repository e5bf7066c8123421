#include "display/x11_keys.h"

#include <X11/keysym.h>

#include <initializer_list>

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    unsigned long keysym;
    UINT virtualKey;
};

// The keys the dialog manager and the controls act on, and the ranges mapped by arithmetic.
constexpr KeyCase kCases[] = {
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Left, VK_LEFT},
    {XK_Right, VK_RIGHT},
    {XK_Up, VK_UP},
    {XK_Down, VK_DOWN},
    {XK_Home, VK_HOME},
    {XK_End, VK_END},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_F1, VK_F1},
    {XK_F12, VK_F12},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_a, 'A'},
    {XK_z, 'Z'},
    {XK_A, 'A'},
    {XK_Z, 'Z'},
    {XK_0, '0'},
    {XK_9, '9'},
    {XK_KP_0, VK_NUMPAD0},
    {XK_KP_9, VK_NUMPAD9},
};

TEST(X11Keys, KnownKeysGiveTheirVirtualKey) {
    for (const auto& c : kCases) {
        EXPECT_EQ(platform::display::virtualKeyFromKeysym(c.keysym), c.virtualKey)
            << "keysym 0x" << std::hex << c.keysym;
    }
}

TEST(X11Keys, UnknownKeysAndRangeNeighboursGiveNothing) {
    // Just outside the ranges mapped by arithmetic, and keys the platform has no use for.
    for (unsigned long keysym : std::initializer_list<unsigned long>{
             XK_F13, XK_bracketleft, XK_grave, XK_colon, XK_Multi_key,
             0x1000000UL + 0x30A2 /* a Japanese kana as Unicode */, 0UL}) {
        EXPECT_EQ(platform::display::virtualKeyFromKeysym(keysym), 0u)
            << "keysym 0x" << std::hex << keysym;
    }
}

} // namespace
