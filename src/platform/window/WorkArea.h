#pragma once
// The room a compositor leaves windows on an output once its panels (bars) have taken theirs, and
// the output it opens a new window on, where the compositor tells them and Qt does not. Qt 6.4 on
// Wayland reports a whole output as free; sway (and any compositor speaking its IPC) tells each
// workspace's area, which leaves out the bars' exclusive zones.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

namespace wq::platform {

// The area of the visible workspace on `output`, read from the compositor's answer to
// GET_WORKSPACES (a JSON array of workspaces); nothing when the answer names no such workspace
// or is not one.
std::optional<QSize> workspaceArea(const QByteArray &workspaces, const QString &output);

// The output of the focused workspace, where the compositor opens a new window; empty when the
// answer names none.
QString focusedOutput(const QByteArray &workspaces);

// On a Wayland desktop that offers sway's IPC (SWAYSOCK): the free area of `output`, asked of the
// compositor, waiting for its answer at most `waitMs`. Elsewhere, or without an answer, nothing.
std::optional<QSize> compositorWorkArea(const QString &output, int waitMs = 500);

// On such a desktop: the output a new window opens on, asked of the compositor; empty elsewhere or
// without an answer.
QString compositorOpeningOutput(int waitMs = 500);

} // namespace wq::platform
