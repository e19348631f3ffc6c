#pragma once

class CZunaWinView;

// The idle pass's insertion feedback of the note tool: while the pointer lies
// in the view's client area, with no other window (a palette) over it there,
// the ledger lines that a note would need at the
// pointer are shown there (ShowInsertionHighlight, which draws nothing anew
// for the same point and nothing inside a staff); with the pointer elsewhere
// they are taken away, the covered pixels put back. The view's device context
// is borrowed for the drawing and returned.
void UpdateInsertHover(CZunaWinView& view);
