#pragma once
// Roles that screen readers need and Qt cannot guess: the window is a plain QWidget, which Qt
// would expose as a nameless-looking "filler", and a picture box would be a filler too. Naming
// them a window and a picture lets a screen reader announce the window when it becomes active and
// speak the picture boxes as images (their names come from the control table).

namespace wq::app {

// Registers the roles with Qt's accessibility. Call once, before the window is created.
void installAccessibleRoles();

} // namespace wq::app
