#pragma once

// The dialog templates of the shell's own windows: the About box (100) with its
// three tab pages (620 "Zuna", 619 "Credits", 618 the rights notices) and the
// splash window (617). Registered once at start-up, before either window opens.
void RegisterShellDialogTemplates();

// Ids of the controls these templates hold.
constexpr int kIdAboutTabs = 1000;
constexpr int kIdAboutPictureTop = 1043;
constexpr int kIdAboutPictureBottom = 1044;
constexpr int kIdSplashLabel = 1052;
