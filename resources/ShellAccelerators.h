#pragma once

// The shell's accelerators (ui::AcceleratorTable): table 128, the main frame's.
// Registered once at start-up, before the main frame loads it.
void RegisterShellAccelerators();
