/*
 * Compares the character's health with the stored values each frame and, on a difference, brings
 * the hearts in line. Update copies both numbers before calling RefreshHearts, which works from
 * the stored copies alone. OnEnable must have run first, since it sizes the per-heart state that
 * RefreshHearts indexes.
 */
#include "ui/screens/HeartDisplay.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/Character.h"
#include "game/session/Session.h"

namespace ui {

namespace {
const game::Character* TheCharacter(const engine::World& world) {
    const game::Session* session = game::Session::Of(world);
    return session != nullptr ? session->character() : nullptr;
}
}  // namespace

void HeartDisplay::OnEnable() {
    // Every heart counts as full until told otherwise; with the health still
    // unknown (-1) the first refresh empties them, and the next frame fills
    // those the character has.
    m_currentHeartState.assign(hearts.size(), true);
    if (m_firstRun) {
        // Read early so the first refresh shows the right number of hearts; without a character it
        // stays -1 and all are hidden.
        if (const game::Character* c = TheCharacter(world())) m_maxHealth = c->maxHealth();
        m_firstRun = false;
    }
    RefreshHearts();
}

void HeartDisplay::Update() {
    const game::Character* c = TheCharacter(world());
    if (c == nullptr) return;
    if (c->currentHealth() == m_currentHealth && c->maxHealth() == m_maxHealth) return;
    m_currentHealth = c->currentHealth();
    m_maxHealth = c->maxHealth();
    RefreshHearts();
}

void HeartDisplay::RefreshHearts() {
    for (size_t i = 0; i < hearts.size(); ++i) {
        engine::Animator* heart = hearts[i].Get();
        if (heart == nullptr) continue;
        const int index = static_cast<int>(i);
        heart->gameObject().SetActive(index < m_maxHealth);
        if (index >= m_maxHealth) continue;
        // With health 1 of 3 and all marked full, hearts 1 and 2 get "Off" once; repeating the
        // refresh triggers nothing.
        if (index < m_currentHealth && !m_currentHeartState[i]) {
            m_currentHeartState[i] = true;
            heart->SetTrigger("On");
        } else if (index >= m_currentHealth && m_currentHeartState[i]) {
            m_currentHeartState[i] = false;
            heart->SetTrigger("Off");
        }
    }
}

}  // namespace ui
