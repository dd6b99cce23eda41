#pragma once

#include "editor/help/DynamicHelpOverlay.h"

class VarneskLabsEditor;

// What the editor does with the context help, kept beside the overlay.
// Message thread only.
//
// Help on: a new overlay (which reads the help sources and may show the
// "Help.json Error" box), the editor's regions (its virtual addHelpRegions),
// the editor's scale; an overlay already shown is removed first; the new one
// covers the editor as its top-most child, reports to the editor as change and
// action listener, and the tooltips pause until the editor removes it again.
void showHelpOverlay (VarneskLabsEditor& editor, HelpOverlayEnvironment environment = {});

// The base editor's regions: the overlay's list emptied, then the toolbar's
// areas in the editor's order, each with the bubble below.
void addToolbarHelpRegions (const VarneskLabsEditor& editor, DynamicHelpOverlay& overlay);

// The editor's overlay when help is on, else null.
DynamicHelpOverlay* getHelpOverlay (const VarneskLabsEditor& editor);
