#pragma once

// Installs into the ordered relations' SymbolKeys the keys that the note and
// symbol classes compute: the x of voice, measure and staff-measure symbols
// and of beam symbols (through each kind's own operation), the stored
// position, origin and direction of stems, and the staff, step and stem side
// of notes. Keys installed by other subsystems (the rest's x) stay as they
// are. Run at start-up, before the first document is made or loaded.
void InstallNoteSymbolKeys();
