// The objects that live for the whole process and survive every scene load, made by whichever
// scene runs first (so a start at a given level or scene has them too).
#pragma once

namespace quiverfall {

// Makes each persistent object unless it already exists; every first scene calls it.
void MakePersistentObjects();

}  // namespace quiverfall
