// Linked into the LV2 manifest dump program: it constructs the plug-in, which
// writes its settings files, so point it at a scratch home inside the build tree.
#include <cstdlib>

namespace
{
const int scratchHomeSet = []
{
    setenv ("HOME", VQX_SCRATCH_HOME, 1);
    unsetenv ("XDG_CONFIG_HOME");
    return 0;
}();
}
