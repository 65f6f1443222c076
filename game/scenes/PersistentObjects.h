// The objects that live for the whole process and survive every scene load: the scene loader,
// the ad manager, the consent manager, the memory monitor and the render settings manager, made
// by whichever scene runs first (so a start at a given level or scene has them too).
#pragma once

namespace quiverfall {

class SceneLoader;
class MemoryMonitor;
class RenderSettingsManager;

struct PersistentObjects {
    SceneLoader* sceneLoader = nullptr;
    MemoryMonitor* memoryMonitor = nullptr;
    RenderSettingsManager* renderSettings = nullptr;
};

// Makes each persistent object unless it already exists, and returns them, live or new; every
// first scene calls it. Objects made during a scene build start with the scene.
PersistentObjects MakePersistentObjects();

}  // namespace quiverfall
