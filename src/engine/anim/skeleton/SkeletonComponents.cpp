/*
 * Binds the template keys of the two skeletal components to their members, so that templates can
 * create and fill them.
 */
#include "engine/anim/skeleton/SkeletonComponents.h"

#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/SkeletonRenderer.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterSkeletonComponents() {
    // The strings are the names templates use, so renaming one means changing the templates too.
    // Runtime state such as the held flag is left unregistered.
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation")
        .AssetPathField("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset, {".json"})
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("initialSkinNames", &SkeletonAnimation::initialSkinNames)
        .Field("animationName", &SkeletonAnimation::animationName)
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("alwaysAnimate", &SkeletonAnimation::alwaysAnimate);
    ComponentRegistry::Register<SkeletonRenderer>("SkeletonRenderer")
        .Field("sortingLayerName", &SkeletonRenderer::sortingLayerName)
        .Field("sortingOrder", &SkeletonRenderer::sortingOrder);
}

}  // namespace engine
