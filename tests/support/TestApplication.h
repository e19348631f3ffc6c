#pragma once

class QGuiApplication;

// The one application object of a test program, made on first use (offscreen
// unless QT_QPA_PLATFORM says otherwise) with the music fonts registered, as the
// program registers them at start-up. A font that fails to load fails the test
// that asked for the application.
QGuiApplication& TestApplication();
