#pragma once
// Keys as key-down handlers see them: a virtual-key number and the modifier
// state, whatever the toolkit's own key codes are.

#include <Qt>
#include <cstdint>
#include <functional>

class QKeyEvent;
class TObject;

using WORD = std::uint16_t;
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;

// The virtual-key numbers handlers compare with.
constexpr WORD VK_BACK = 8;
constexpr WORD VK_TAB = 9;
constexpr WORD VK_RETURN = 13;
constexpr WORD VK_SHIFT = 16;
constexpr WORD VK_CONTROL = 17;
constexpr WORD VK_MENU = 18; // Alt
constexpr WORD VK_ESCAPE = 27;
constexpr WORD VK_SPACE = 32;
constexpr WORD VK_LEFT = 37;
constexpr WORD VK_UP = 38;
constexpr WORD VK_RIGHT = 39;
constexpr WORD VK_DOWN = 40;
constexpr WORD VK_DELETE = 46;

// The virtual key of a key press: the named keys above, digits and letters as
// their upper-case character, anything else as the platform's own number.
WORD VirtualKey(const QKeyEvent* e);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);
