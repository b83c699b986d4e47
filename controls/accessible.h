#pragma once
// What a screen reader learns about the controls Qt has no accessible
// interface for: a panel is a label (or the role its owner gives it) whose
// name is its own accessible name or else its caption, and which a press
// clicks where its click is heard; an up-down is a spin button with its
// position as the value and the increase and decrease actions.

namespace controls {

// Installs the interfaces; the controls call it themselves, and more than
// once does no harm.
void installAccessibleInterfaces();

} // namespace controls
