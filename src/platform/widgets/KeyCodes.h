#pragma once
// Qt's key events turned into the virtual-key codes the drill compares: a key's code names the
// key, not the character, so Shift and Caps Lock never change it (A gives 65 either way, Shift+1
// gives 49). This is the only place that knows Qt's key numbers.

class QKeyEvent;

namespace wq::platform {

// 0 for a key that has no virtual-key code.
int virtualKeyCode(const QKeyEvent &event);
int virtualKeyCode(int qtKey, bool keypad);

} // namespace wq::platform
