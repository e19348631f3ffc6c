#pragma once

// The shell's string table (ui::StringTable): the application name and title,
// the document template's description and the texts of its messages. Registered
// once at start-up, before the first message or document template needs it.
void RegisterShellStrings();
