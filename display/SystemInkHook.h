#pragma once

// Lets a tempo mark read the ink the music of its system draws (the page's
// walk over the system's measures); run at start-up.
void InstallSystemInkQuery();
