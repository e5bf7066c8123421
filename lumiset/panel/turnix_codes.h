// The thumb wheel's codes and what each one does to the panel. The decisions are kept apart from
// the dialog's controls: the dialog answers the questions of CTurnixPanel with its own controls
// and camera, and any other panel that answers them gets the same walk through the items.
//
// Free of platform headers on purpose, so that it builds alone (the fuzz target drives it).
#pragma once

#include <cstdint>

// Codes of the wheel's message (its first parameter).
inline constexpr std::uint32_t kTurnixCodeUp = 1;        // data: how far to move up
inline constexpr std::uint32_t kTurnixCodeDown = 2;      // data: how far to move down
inline constexpr std::uint32_t kTurnixCodeReselect = 3;  // show the item list again
inline constexpr std::uint32_t kTurnixCodePress = 0x100; // data: the item (or button) chosen
inline constexpr std::uint32_t kTurnixCodeMove = 0x200;  // data: the item the wheel is on now
// Set in the data of 0x100 and 0x200 when the choice comes from the command-button list.
inline constexpr std::uint32_t kTurnixButtonListBit = 0x10000;

// The item list has twelve entries, 0 to 11.
inline constexpr int kTurnixItemCount = 12;

// The radio groups the wheel walks, and the four dialog commands.
enum class TurnixGroup { Exposure, WhiteBalance, PictureMode };
enum class TurnixCommand { Ok, Default, Cancel, Help };

// What the wheel's codes act on. Control ids are those of the main dialog's template.
class CTurnixPanel {
  public:
    virtual int SliderPosition(int id) = 0;
    // Moves the slider with redrawing; the slider keeps the position within its range.
    virtual void SetSliderPosition(int id, int position) = 0;
    // Whether the button reports any state: selected, pushed or holding the focus.
    virtual bool ButtonAnswers(int id) = 0;
    virtual void SetButtonSelected(int id, bool selected) = 0;
    virtual void FocusControl(int id) = 0;
    // Writes the group's setting under the retry rule and records it.
    virtual void StoreMode(TurnixGroup group, int value) = 0;
    // Reads the group's setting from the camera.
    virtual int ReadMode(TurnixGroup group) = 0;
    // Selects the tab page without notification, then shows its controls.
    virtual void ShowPage(int page) = 0;
    // The status window's current item, and the hint for one item (by its string number).
    virtual void SelectItem(int item) = 0;
    virtual void ShowItemHint(unsigned stringNumber) = 0;
    virtual void RunCommand(TurnixCommand command) = 0;

  protected:
    CTurnixPanel() = default;
    CTurnixPanel(const CTurnixPanel&) = default;
    CTurnixPanel& operator=(const CTurnixPanel&) = default;
    ~CTurnixPanel() = default;
};

// Performs the action of one code on `panel`; `focusItem` is the wheel's focus item, which only
// ever takes the values 0 to 11: a choice of an item beyond the list is dropped unseen.
void RunTurnixCode(CTurnixPanel& panel, int& focusItem, std::uint32_t code, std::uint32_t data);
