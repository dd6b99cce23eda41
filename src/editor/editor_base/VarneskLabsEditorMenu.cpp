/*
 * Builds and shows the editor's right-click menu and carries out the chosen item. showContextMenu
 * opens the menu asynchronously, and the chosen id comes back through the free function
 * contextMenuCallback, which passes it to contextMenuItemChosen on the editor. Preset overwrite,
 * delete, default and rename items only open a confirm dialog through showDialog; the preset
 * confirmations are then acted on in handlePresetAction. Reset, copy, paste and scale items act at
 * once.
 */
#include "editor/editor_base/VarneskLabsEditor.h"

#include "editor/editor_base/EditorMenus.h"
#include "editor/overlays/DeleteUserPresetOverlay.h"
#include "editor/overlays/EditInstanceNameOverlay.h"
#include "editor/overlays/OverwriteDefaultPresetOverlay.h"
#include "editor/overlays/OverwriteUserPresetOverlay.h"
#include "editor/overlays/RevertDefaultPresetOverlay.h"
#include "editor/overlays/SharePresetOverlay.h"
#include "model/processor_base/VarneskLabsAudioProcessor.h"

void contextMenuCallback (int result, juce::Component* component)
{
    // A menu that outlived its editor meets a null component here.
    if (auto* editor = dynamic_cast<VarneskLabsEditor*> (component))
        editor->contextMenuItemChosen (result, component);
}

void VarneskLabsEditor::showContextMenu (const juce::MouseEvent& e, const juce::PopupMenu& leadingItems)
{
    auto menu = EditorMenus::buildContextMenu (leadingItems, scale, processorBase.getInstanceName(), &contextMenuLookAndFeel);
    const auto at = EditorMenus::menuPoint (e);
    // The zero-size target area makes the menu open at the point that menuPoint computes from the
    // mouse event.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ at.x, at.y, 0, 0 }),
                        juce::ModalCallbackFunction::forComponent (contextMenuCallback, static_cast<juce::Component*> (this)));
}

void VarneskLabsEditor::contextMenuItemChosen (int itemId, juce::Component*)
{
    switch (itemId)
    {
        case PresetComboBox::resetToOriginal:
            // Resetting changes the parameter values, so the host is synced and its display
            // updated, as for a preset selection.
            presetStore->resetCurrentPreset();
            processorBase.syncAllParametersWithHost();
            processorBase.applyChangesAndUpdateHostDisplay();
            break;

        case PresetComboBox::saveAsNewUserPreset:
            showCreatePresetDialog();
            break;

        case PresetComboBox::overwriteUserPreset:
        {
            auto* overlay = new OverwriteUserPresetOverlay ("OVERWRITE USER PRESET", presetStore);
            overlay->setPresetName (currentPresetName (*presetStore));
            showDialog (overlay);
            break;
        }

        case PresetComboBox::deleteUserPreset:
        {
            auto* overlay = new DeleteUserPresetOverlay ("DELETE USER PRESET");
            overlay->setPresetName (currentPresetName (*presetStore));
            showDialog (overlay);
            break;
        }

        case EditorMenus::copyState: copyState(); break;
        case EditorMenus::pasteState: pasteState(); break;

        case EditorMenus::shareState:
        {
            auto* overlay = new SharePresetOverlay ("SHARE PRESET");
            overlay->clipboard = clipboard;
            overlay->launcher = launcher;
            overlay->productName = processorBase.getName();
            overlay->setCode (buildStateCode());
            showDialog (overlay);
            break;
        }

        case PresetComboBox::saveAsDefault: showDialog (new OverwriteDefaultPresetOverlay ("OVERWRITE DEFAULT PRESET")); break;
        case PresetComboBox::revertDefault: showDialog (new RevertDefaultPresetOverlay ("REVERT DEFAULT PRESET")); break;

        // Even these fixed values still pass through chooseScale in setScale.
        case EditorMenus::scale100: setScale (1.0f); break;
        case EditorMenus::scale125: setScale (1.25f); break;
        case EditorMenus::scale150: setScale (1.5f); break;

        case EditorMenus::instanceName: showDialog (new EditInstanceNameOverlay ("RENAME INSTANCE", &processorBase)); break;

        default: break;
    }
}
