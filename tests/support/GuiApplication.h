#pragma once

// Makes the one QGuiApplication of a test program, the first time it is asked
// for; fonts and text measurement need it. Tests run on the offscreen platform.
void EnsureGuiApplication();
