// The content service as the game sees it: templates, the component registry and the named
// asset references.
#pragma once

#include "engine/content/Content.h"
