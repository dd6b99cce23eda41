/*
 * Renders each preset and instance dialog that the editor's menus open, plus the all-slots-in-use
 * notice, at scales 1, 1.25 and 1.5, and writes every window, title bar included, to a PNG for
 * visual review. The editor is driven through contextMenuItemChosen as a click would drive it.
 * Queued messages are delivered before each snapshot, so text and button state have settled. Every
 * capture also checks that the title bar height scales with the editor.
 */
#include "PresetDialogTestSupport.h"

#include "editor/editor_base/EditorMenus.h"
#include "editor/overlays/AddUserPresetOverlay.h"
#include "editor/overlays/CannotCreatePresetOverlay.h"
#include "editor/overlays/DeleteUserPresetOverlay.h"
#include "editor/overlays/OverwriteUserPresetOverlay.h"

using namespace vqx::presetdialogtest;

namespace
{
// <build tree>/screenshots/dialogs; the test program lives in <build tree>/tests.
juce::File dialogScreenshotFolder()
{
    // The first parent is the tests folder that holds the executable, and the second is the build
    // tree.
    auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                      .getParentDirectory()
                      .getParentDirectory()
                      .getChildFile ("screenshots")
                      .getChildFile ("dialogs");
    // The folder must exist before a FileOutputStream can create a file inside it.
    folder.createDirectory();
    return folder;
}

using PresetDialogScreenshotTest = PresetDialogTest;
} // namespace

// For review: every dialog window, title bar included, at the three scales.
TEST_F (PresetDialogScreenshotTest, EveryDialogAtTheThreeScales)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "dialog windows need a display";

    auto& p = makeProcessor();
    auto& e = openBase (p);
    // A preset is stored in slot 14 before any dialog opens, so each capture is taken with a
    // stored preset present.
    ASSERT_TRUE (p.presetStateManager.saveAsUserPreset (14, "Warm Bus"));
    // The rename dialog opens with this name in its field, so the capture shows a name with a
    // bracketed suffix.
    p.setInstanceName ("VQX Gravik (2)", false);

    struct Shot
    {
        const char* file;
        int menuId;
    };
    const Shot shots[] = {
        { "create_user_preset", PresetComboBox::saveAsNewUserPreset },
        { "overwrite_user_preset", PresetComboBox::overwriteUserPreset },
        { "delete_user_preset", PresetComboBox::deleteUserPreset },
        { "overwrite_default_preset", PresetComboBox::saveAsDefault },
        { "revert_default_preset", PresetComboBox::revertDefault },
        { "rename_instance", EditorMenus::instanceName },
        { "share_preset", EditorMenus::shareState },
    };

    for (const float s : { 1.0f, 1.25f, 1.5f })
    {
        e.setScale (s);
        for (const auto& shot : shots)
        {
            // The editor itself is passed as the menu's source, as when the item comes from its
            // own context menu.
            e.contextMenuItemChosen (shot.menuId, &e);
            ASSERT_NE (e.dialog, nullptr) << shot.file;
            // OverwriteUserPresetOverlay derives from AddUserPresetOverlay, so the second cast
            // excludes it and keeps its prefilled current-preset name; only the create dialog gets
            // the sample name.
            if (auto* add = dynamic_cast<AddUserPresetOverlay*> (e.dialogOverlay);
                add != nullptr && dynamic_cast<OverwriteUserPresetOverlay*> (add) == nullptr)
                type (add->presetNameEditor, "My Bass");
            // Text-change notifications are queued, so this runs before the snapshot to let the
            // buttons follow the typed name.
            deliverQueuedMessages();

            const auto image = e.dialog->createComponentSnapshot (e.dialog->getLocalBounds());
            // The scale goes into the name as a rounded percentage, so 1.25 gives for example
            // "create_user_preset_125.png".
            const auto file = dialogScreenshotFolder().getChildFile (juce::String (shot.file) + "_" + juce::String (juce::roundToInt (s * 100)) + ".png");
            // FileOutputStream appends to an existing file, so an earlier run's PNG is removed
            // first rather than grown.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));

            // The cast truncates: 30.5, 38.125 and 45.75 give 30, 38 and 45 pixels at the three
            // scales.
            EXPECT_EQ (e.dialog->getTitleBarHeight(), (int) (30.5f * s)) << shot.file;
        }

        // This notice is not reachable from a menu item here, so it is shown directly with its
        // message.
        e.showDialog (new CannotCreatePresetOverlay ("ALL USER PRESET SLOTS IN USE"));
        const auto image = e.dialog->createComponentSnapshot (e.dialog->getLocalBounds());
        const auto file = dialogScreenshotFolder().getChildFile ("all_slots_in_use_" + juce::String (juce::roundToInt (s * 100)) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
