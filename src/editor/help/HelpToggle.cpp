/*
 * Turns an editor's context help on and refills an overlay's regions. showHelpOverlay fills and
 * scales the new overlay before it removes any shown one. It then gives the new overlay to the
 * editor's helpOverlay, with the editor listening to it. The other two functions work on an
 * overlay that already exists.
 */
#include "editor/help/HelpToggle.h"

#include "editor/editor_base/VarneskLabsEditor.h"

void showHelpOverlay (VarneskLabsEditor& editor, HelpOverlayEnvironment environment)
{
    auto overlay = std::make_unique<DynamicHelpOverlay> (std::move (environment));
    editor.addHelpRegions (overlay.get());
    overlay->setScale (editor.scale);

    if (editor.helpOverlay != nullptr)
    {
        editor.removeChildComponent (editor.helpOverlay.get());
        editor.helpOverlay.reset();
        editor.tooltipWindow.setEnabled (true);
    }

    overlay->addChangeListener (&editor);
    overlay->addActionListener (&editor);
    overlay->setScale (editor.scale);
    overlay->setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (*overlay);
    editor.helpOverlay = std::move (overlay);
    editor.tooltipWindow.setEnabled (false);
}

void addToolbarHelpRegions (const VarneskLabsEditor& editor, DynamicHelpOverlay& overlay)
{
    overlay.clearHelpRegions();
    for (const auto& region : editor.getToolbarHelpRegions())
        overlay.addHelpRegion (region.area, region.key, helpSideBelow);
}

DynamicHelpOverlay* getHelpOverlay (const VarneskLabsEditor& editor)
{
    // Null both when no overlay is held and when the held component is of another type.
    return dynamic_cast<DynamicHelpOverlay*> (editor.helpOverlay.get());
}
