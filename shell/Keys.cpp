/*
 * Turns a Qt key event into the virtual-key number and modifier bits that key-down handlers take,
 * with no state kept between calls.
 */
#include "shell/Keys.h"

#include <QKeyEvent>

WORD VirtualKey(const QKeyEvent* e)
{
    const int k = e->key();
    switch (k) {
    case Qt::Key_Return:
    // The keypad's Enter gives the same number as the main one, so handlers cannot tell them
    // apart.
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    default: break;
    }
    // Qt numbers these keys by their upper-case character, as virtual keys do: Key_A is 65 with or
    // without Shift.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return WORD(k);
    // Qt's own code would mislead here: Key_F1 is 0x01000030, which cut to 16 bits reads as the
    // digit 0. An event without a native key gives 0.
    return WORD(e->nativeVirtualKey() & 0xFFFF);
}

TShiftState ShiftOf(Qt::KeyboardModifiers m)
{
    TShiftState s = 0;
    if (m & Qt::ShiftModifier)
        s |= ssShift;
    if (m & Qt::AltModifier)
        s |= ssAlt;
    if (m & Qt::ControlModifier)
        s |= ssCtrl;
    // Flags add up: Ctrl+Shift gives 4 | 1 = 5, and no modifier gives 0.
    return s;
}
