// The content service as the game sees it: templates, the component registry and the named
// asset references.
#pragma once

// The engine keeps two layer tables for now (content's names, physics' indexes); the game uses
// the physics one, so the content's is kept out of the way here until they are merged.
#define Layers ContentLayerTable
#include "engine/content/Content.h"
#undef Layers
