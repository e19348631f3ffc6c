#pragma once

// Registers the pictures of the shell, drawn from their recipes
// (ShellPictureTable): the buttons' pictures and tooltips and the icons with
// the button picture provider, the cursors and the menu pictures (and the
// icons again) as image resources. Needs the application object and the music
// fonts; the glyph lookup (GlyphOutlines) must be installed first.
void RegisterShellPictures();
