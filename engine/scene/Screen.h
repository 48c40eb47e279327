#pragma once

// The size of the screen in design points, as the director reports it (the design
// resolution once one is set). Layers and scenes take it as their content size.

#include "engine/core/Math.h"

namespace engine {

Size screenSize();
void setScreenSize(Size size);

} // namespace engine
