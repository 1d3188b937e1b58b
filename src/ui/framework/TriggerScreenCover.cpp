/*
 * Forwards fade requests to the screen cover registered under targetId, looking it up again on
 * each call instead of holding a pointer. Each operation pairs a fade on, a fade off or a flash
 * with black, white or the component's own coverColor, and passes the duration through unchanged.
 */
#include "ui/framework/TriggerScreenCover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/framework/ScreenCover.h"

namespace ui {
namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

}  // namespace

ScreenCover* TriggerScreenCover::Target() const {
    ScreenCover* cover = ScreenCover::Of(world(), targetId);
    // A missing cover is logged with this object's name, and the null result makes the calling
    // fade do nothing.
    if (!cover) engine::Log::Warningf("'{}': no screen cover {}", gameObject().name(), engine::EnumName(targetId));
    return cover;
}

void TriggerScreenCover::FadeOnBlack(float d) {
    if (ScreenCover* c = Target()) c->FadeOn(d, kBlack);
}
void TriggerScreenCover::FadeOnWhite(float d) {
    if (ScreenCover* c = Target()) c->FadeOn(d, kWhite);
}
void TriggerScreenCover::FadeOnColor(float d) {
    if (ScreenCover* c = Target()) c->FadeOn(d, coverColor);
}
void TriggerScreenCover::FadeOffBlack(float d) {
    if (ScreenCover* c = Target()) c->FadeOff(d, kBlack);
}
void TriggerScreenCover::FadeOffWhite(float d) {
    if (ScreenCover* c = Target()) c->FadeOff(d, kWhite);
}
void TriggerScreenCover::FadeOffColor(float d) {
    if (ScreenCover* c = Target()) c->FadeOff(d, coverColor);
}
void TriggerScreenCover::FadeFlashBlack(float d) {
    if (ScreenCover* c = Target()) c->Flash(d, kBlack);
}
void TriggerScreenCover::FadeFlashWhite(float d) {
    if (ScreenCover* c = Target()) c->Flash(d, kWhite);
}
void TriggerScreenCover::FadeFlashColor(float d) {
    if (ScreenCover* c = Target()) c->Flash(d, coverColor);
}

}  // namespace ui
