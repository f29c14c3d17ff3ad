// The toolkit's hooks, empty until the top fills them.
#include "gui/hooks.h"

ToolkitHooks GuiHooks = {nullptr, nullptr, nullptr, nullptr};
