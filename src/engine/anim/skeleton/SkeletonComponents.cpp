#include "engine/anim/skeleton/SkeletonComponents.h"

#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterSkeletonComponents() {
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation")
        .AssetPathField("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset, {".json"})
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("alwaysAnimate", &SkeletonAnimation::alwaysAnimate)
        .Field("sortingLayerName", &SkeletonAnimation::sortingLayerName)
        .Field("sortingOrder", &SkeletonAnimation::sortingOrder);
}

}  // namespace engine
