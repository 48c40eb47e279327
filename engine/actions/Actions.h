#pragma once

// Everything a screen needs to animate its nodes, in one include.

#include "engine/actions/Animate.h"
#include "engine/actions/BasicActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/Ease.h"
#include "engine/actions/ProgressTo.h"
