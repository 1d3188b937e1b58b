#pragma once
// Makes the skeletal figure's components available to templates:
//   {"type": "SkeletonAnimation", "skeletonDataAsset": "Skeletons/player",
//    "initialSkinName": "", "initialSkinNames": ["Base", "Species/Cat_White"], "animationName": "Idle",
//    "loop": true, "timeScale": 1, "alwaysAnimate": false},
//   {"type": "SkeletonRenderer", "sortingLayerName": "Characters", "sortingOrder": 0}
// The app calls it once at start-up; calling it again does nothing.
namespace engine {

void RegisterSkeletonComponents();

}  // namespace engine
