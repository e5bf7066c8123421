// Message maps: each class says in a table which messages its objects handle and with which
// member function. A class declares its table with DECLARE_MESSAGE_MAP() and writes it as
//
//     BEGIN_MESSAGE_MAP(CCameraDlg, CDialog)
//         ON_WM_PAINT()
//         ON_BN_CLICKED(1005, &CCameraDlg::OnDefault)
//         ON_NOTIFY(NM_CUSTOMDRAW, 1033, &CCameraDlg::OnCustomDrawBrightness)
//         ON_REGISTERED_MESSAGE(g_tessvidEvent, &CCameraDlg::OnTessvidEvent)
//     END_MESSAGE_MAP()
//
// A message not found in a class's table is looked up in its base class's table, and so on.
// The ON_WM_* entries call the member of the fixed name (OnPaint, OnCreate, ...); the others
// take a pointer to the member.
#pragma once

#include <functional>
#include <type_traits>

#include "win/commctrl.h"
#include "win/dialog.h"

class CCmdTarget;
class CDC;
class CWnd;

#define afx_msg

namespace afx {

// The message being dispatched and the answer the handler gives.
struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Calls the handler with the message's arguments; answers whether it took the message.
using Handler = bool (*)(CCmdTarget& target, Message& message);

struct MessageMapEntry {
    UINT message;           // the window message, or one of the map's own numbers below
    UINT code;              // notification code of WM_COMMAND and WM_NOTIFY entries
    UINT firstId;           // control or command ids of WM_COMMAND and WM_NOTIFY entries
    UINT lastId;            //
    const UINT* registered; // ON_REGISTERED_MESSAGE: where the message's number is kept
    Handler handler;        // null ends the table
};

struct MessageMap {
    const MessageMap* (*base)(); // null for the root
    const MessageMapEntry* entries;
};

// Numbers of the map that no window message uses: every WM_CTLCOLOR* message as one, and a
// message reflected from the parent back to the control that sent it.
inline constexpr UINT kCtlColor = 0x0019;
inline constexpr UINT kReflectBase = 0xBC00;

// The first entry, this class's table before its base's, that matches.
const MessageMapEntry* findEntry(const MessageMap* map, UINT message, UINT code, UINT id);

// WM_CTLCOLOR* as the kind of control (CTLCOLOR_*), for OnCtlColor and CtlColor.
inline UINT ctlColorKind(UINT message) {
    return message - WM_CTLCOLORMSGBOX;
}

HDC dcOf(const Message& message);

} // namespace afx

#define DECLARE_MESSAGE_MAP()                                                                      \
  protected:                                                                                       \
    static const ::afx::MessageMap* GetThisMessageMap();                                           \
    const ::afx::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const ::afx::MessageMap* theClass::GetMessageMap() const {                                     \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const ::afx::MessageMap* theClass::GetThisMessageMap() {                                       \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>);                                 \
        static const ::afx::MessageMapEntry entries[] = {

// clang-format off
#define END_MESSAGE_MAP()                                                                          \
            ::afx::MessageMapEntry{0, 0, 0, 0, nullptr, nullptr}};                                 \
        static const ::afx::MessageMap map{&TheBaseClass::GetThisMessageMap, entries};             \
        return &map;                                                                               \
    }
// clang-format on

// One entry whose handler runs the statements given, with `self` the object (as the map's
// class) and `msg` the message.
#define AFX_MAP_ENTRY(message, code, firstId, lastId, ...)                                         \
    ::afx::MessageMapEntry{                                                                        \
        (message),                                                                                 \
        static_cast<UINT>(code),                                                                   \
        static_cast<UINT>(firstId),                                                                \
        static_cast<UINT>(lastId),                                                                 \
        nullptr,                                                                                   \
        [](::CCmdTarget& target, [[maybe_unused]] ::afx::Message& msg) -> bool {                   \
            [[maybe_unused]] auto& self = static_cast<ThisClass&>(target);                         \
            __VA_ARGS__                                                                            \
        }},

// ---- Window messages, handled by members of fixed names ----

#define ON_WM_CREATE()                                                                             \
    AFX_MAP_ENTRY(WM_CREATE, 0, 0, 0,                                                              \
                  msg.result = self.OnCreate(reinterpret_cast<LPCREATESTRUCTA>(msg.lParam));       \
                  return true;)
#define ON_WM_DESTROY() AFX_MAP_ENTRY(WM_DESTROY, 0, 0, 0, self.OnDestroy(); return true;)
#define ON_WM_PAINT() AFX_MAP_ENTRY(WM_PAINT, 0, 0, 0, self.OnPaint(); return true;)
#define ON_WM_SYSCOMMAND()                                                                         \
    AFX_MAP_ENTRY(WM_SYSCOMMAND, 0, 0, 0,                                                          \
                  self.OnSysCommand(static_cast<UINT>(msg.wParam), msg.lParam);                    \
                  return true;)
#define ON_WM_QUERYDRAGICON()                                                                      \
    AFX_MAP_ENTRY(WM_QUERYDRAGICON, 0, 0, 0,                                                       \
                  msg.result = reinterpret_cast<LRESULT>(self.OnQueryDragIcon());                  \
                  return true;)
#define ON_WM_QUERYENDSESSION()                                                                    \
    AFX_MAP_ENTRY(WM_QUERYENDSESSION, 0, 0, 0, msg.result = self.OnQueryEndSession(); return true;)
#define ON_WM_SETFOCUS()                                                                           \
    AFX_MAP_ENTRY(WM_SETFOCUS, 0, 0, 0,                                                            \
                  self.OnSetFocus(::CWnd::FromHandle(reinterpret_cast<HWND>(msg.wParam)));         \
                  return true;)
#define ON_WM_KILLFOCUS()                                                                          \
    AFX_MAP_ENTRY(WM_KILLFOCUS, 0, 0, 0,                                                           \
                  self.OnKillFocus(::CWnd::FromHandle(reinterpret_cast<HWND>(msg.wParam)));        \
                  return true;)
#define ON_WM_TIMER()                                                                              \
    AFX_MAP_ENTRY(WM_TIMER, 0, 0, 0, self.OnTimer(static_cast<UINT_PTR>(msg.wParam)); return true;)
// The parent's colour choice for its controls: OnCtlColor(CDC*, CWnd* control, UINT kind).
#define ON_WM_CTLCOLOR()                                                                           \
    AFX_MAP_ENTRY(::afx::kCtlColor, 0, 0, 0, ::CDC dc; dc.m_hDC = ::afx::dcOf(msg);                \
                  msg.result = reinterpret_cast<LRESULT>(                                          \
                      self.OnCtlColor(&dc, ::CWnd::FromHandle(reinterpret_cast<HWND>(msg.lParam)), \
                                      ::afx::ctlColorKind(msg.message)));                          \
                  return true;)

// ---- Any message: LRESULT member(WPARAM, LPARAM) ----

#define ON_MESSAGE(message, memberFxn)                                                             \
    AFX_MAP_ENTRY(message, 0, 0, 0,                                                                \
                  msg.result = std::invoke(memberFxn, self, msg.wParam, msg.lParam);               \
                  return true;)
#define ON_REGISTERED_MESSAGE(messageVariable, memberFxn)                                          \
    ::afx::MessageMapEntry{                                                                        \
        0, 0, 0, 0, &(messageVariable), [](::CCmdTarget& target, ::afx::Message& msg) -> bool {    \
            msg.result =                                                                           \
                std::invoke(memberFxn, static_cast<ThisClass&>(target), msg.wParam, msg.lParam);   \
            return true;                                                                           \
        }},

// ---- Commands and notifications from controls: void member() ----

#define ON_COMMAND(id, memberFxn)                                                                  \
    AFX_MAP_ENTRY(WM_COMMAND, 0, id, id, std::invoke(memberFxn, self); return true;)
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn)                                               \
    AFX_MAP_ENTRY(WM_COMMAND, 0, firstId, lastId,                                                  \
                  std::invoke(memberFxn, self, static_cast<UINT>(LOWORD(msg.wParam)));             \
                  return true;)
#define ON_CONTROL(code, id, memberFxn)                                                            \
    AFX_MAP_ENTRY(WM_COMMAND, code, id, id, std::invoke(memberFxn, self); return true;)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

// WM_NOTIFY: void member(NMHDR*, LRESULT* result).
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    AFX_MAP_ENTRY(WM_NOTIFY, code, id, id,                                                         \
                  std::invoke(memberFxn, self, reinterpret_cast<NMHDR*>(msg.lParam), &msg.result); \
                  return true;)

// ---- Reflected to the control that sent them, when its own class handles them ----

// The control's own colours: HBRUSH CtlColor(CDC*, UINT kind); a null brush leaves the
// question to the parent.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    AFX_MAP_ENTRY(::afx::kReflectBase + ::afx::kCtlColor, 0, 0, 0, ::CDC dc;                       \
                  dc.m_hDC = ::afx::dcOf(msg);                                                     \
                  const HBRUSH brush = self.CtlColor(&dc, ::afx::ctlColorKind(msg.message));       \
                  msg.result = reinterpret_cast<LRESULT>(brush); return brush != nullptr;)
#define ON_CONTROL_REFLECT(code, memberFxn)                                                        \
    AFX_MAP_ENTRY(::afx::kReflectBase + WM_COMMAND, code, 0, 0xFFFF, std::invoke(memberFxn, self); \
                  return true;)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                         \
    AFX_MAP_ENTRY(::afx::kReflectBase + WM_NOTIFY, code, 0, 0xFFFFFFFF,                            \
                  std::invoke(memberFxn, self, reinterpret_cast<NMHDR*>(msg.lParam), &msg.result); \
                  return true;)
