#pragma once
// What a program needs to know of the desktop session it starts in, before Qt starts: whether a
// window can be opened at all, and what to keep out of the session.

namespace wq::platform {

// Whether a display is named for Qt to open a window on (on Linux: an X11 or Wayland display, or a
// platform chosen by QT_QPA_PLATFORM). Windows always has its desktop.
bool displayNamed();

// Keeps the D-Bus library from starting a session bus of its own where none is named (Linux);
// nothing elsewhere.
void noSessionBusLaunch();

// Glyphs drawn by FreeType, as on Linux, where the learner has not chosen a platform: on Windows
// the native engines space the window's bold faces wider, and a caption wraps otherwise than
// designed. Nothing on Linux, where FreeType draws them already.
void preferFreeTypeGlyphs();

// For a program that opens no window: Qt's platform that needs no display, unless the user chose
// one. On Windows the native platform needs none and brings the system's fonts.
void preferNoDisplay();

} // namespace wq::platform
