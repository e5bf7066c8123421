// The root of the classes that handle messages and commands through a message map.
#pragma once

#include "afx/message_map.h"

class CCmdTarget {
  public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget();

    // Runs the map's handler for a command (WM_COMMAND with this id and notification code);
    // answers whether there was one.
    virtual BOOL OnCmdMsg(UINT id, int code, afx::Message& message);

  protected:
    static const afx::MessageMap* GetThisMessageMap();
    virtual const afx::MessageMap* GetMessageMap() const;
    // Runs the handler of the first matching entry; answers whether one took the message.
    bool dispatch(afx::Message& message, UINT key, UINT code = 0, UINT id = 0);
};
