#pragma once
// A key press or release. Key codes are the engine's key numbers, handed on
// as plain integers.
#include "base/CCEvent.h"

namespace cocos2d {

class EventKeyboard : public Event {
public:
    using KeyCode = int;

    EventKeyboard(KeyCode keyCode, bool isPressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}
    ~EventKeyboard() override;

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _isPressed; }

private:
    KeyCode _keyCode;
    bool _isPressed;
};

} // namespace cocos2d
