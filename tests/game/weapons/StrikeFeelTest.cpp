// What a fight looks like, on the real character, weapons and enemies: the
// arc a strike leaves and the sparks it throws, the moment a hit holds an
// enemy's figure, and the shake of the picture when the character is hurt.
// None of it may touch the game itself, and all of it waits while the round
// is stopped.
#include <gtest/gtest.h>

#include <string>

#include "WeaponFixture.h"
#include "engine/anim/skeleton/AnimationState.h"
#include "engine/anim/skeleton/SkeletonAnimation.h"
#include "engine/anim/skeleton/TrackEntry.h"
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/render/particles/ParticleEmitter.h"
#include "game/character/Character.h"
#include "game/character/HurtShake.h"
#include "game/character/SwooshTrail.h"
#include "game/character/Weapon.h"
#include "game/level/DamageCause.h"
#include "game/level/Enemy.h"
#include "game/level/HitStop.h"
#include "services/FXService.h"

namespace weapontest {
namespace {

using game::Character;
using game::Enemy;

class StrikeFeelTest : public WeaponFixture {
protected:
    // Null when the character has no weapon or the weapon has no arc. The search includes the
    // children because the arc hangs in the swing effect below the weapon.
    static game::SwooshTrail* TrailOf(const Character& c) {
        const game::Weapon* weapon = c.equippedWeapon();
        return weapon != nullptr ? weapon->gameObject().GetComponentInChildren<game::SwooshTrail>(true)
                                 : nullptr;
    }
    Enemy& Snake(float x) {
        auto* assets = world().GetService<engine::Assets>();
        auto templ = assets->LoadTemplate("Enemies/Snake");
        EXPECT_NE(templ, nullptr);
        engine::GameObject* go = assets->Instantiate(*templ, engine::Vec3{x, kPlayHeight, 0});
        return *go->GetComponentInChildren<Enemy>(true);
    }
    static engine::SkeletonAnimation* FigureOf(const Enemy& enemy) {
        return enemy.gameObject().GetComponent<engine::SkeletonAnimation>();
    }
    // Track 0 holds the animation that is read here. With nothing playing the result is -1, which
    // no running track gives, so it cannot pass for a held pose at time 0.
    static float TrackTime(engine::SkeletonAnimation* figure) {
        auto entry = figure->state()->GetCurrent(0);
        return entry ? entry->trackTime() : -1;
    }
    // Looked up on each call because SetUp builds a new world, and a camera kept from an earlier
    // pass would be gone.
    engine::Camera* MainCamera() { return world().GetService<engine::RenderService>()->mainCamera(); }
};

TEST_F(StrikeFeelTest, EveryMeleeStrikeSweepsAFadingArcAndSoundsItsSwing) {
    const char* const melee[] = {"Melee_Stick",   "Melee_Pencil", "Melee_Sword",   "Melee_Axe",
                                 "Melee_Trident", "Melee_Septar", "Melee_StarWand"};
    for (const char* name : melee) {
        SCOPED_TRACE(name);
        Equip(name);
        Character& c = Standing(3);
        game::SwooshTrail* trail = TrailOf(c);
        ASSERT_NE(trail, nullptr) << "the weapon's swing effect carries an arc";
        EXPECT_FALSE(trail->showing()) << "no arc before the first strike";
        const std::string swing = c.equippedWeapon()->sfxEvent;
        ASSERT_FALSE(swing.empty());
        const int swingsBefore = Plays(swing);

        c.TriggerAttack();
        EXPECT_EQ(Plays(swing), swingsBefore + 1);
        game::SwooshTrail::Shape last{};
        float lastAge = trail->age();
        // shownSteps counts the steps of the current arc only, while restarts counts how often a
        // new arc replaced one still showing.
        int shownSteps = 0, restarts = 0;
        while (trail->showing() && shownSteps < 100) {
            Steps(1);
            // The step may have ended the arc, and then there is no shape left to compare.
            if (!trail->showing()) break;
            const game::SwooshTrail::Shape now = trail->ShapeNow();
            // Within one arc the age only grows, so a smaller age means that a new one has begun.
            if (trail->age() < lastAge) {
                // A double slash's second strike starts its own arc.
                ++restarts;
                // With the count at 0 the new arc's first shape is only stored, not compared. The
                // comparison resumes on the next step, between two shapes of the same arc.
                shownSteps = 0;
            } else if (shownSteps > 0) {
                // The head may stand still once it has reached the end, hence the weaker
                // comparison, but the opacity has to drop on each step.
                EXPECT_GE(now.head, last.head) << "the head only runs forward";
                EXPECT_LT(now.opacity, last.opacity) << "and the arc only fades";
            }
            EXPECT_LE(now.tail, now.head);
            last = now;
            lastAge = trail->age();
            ++shownSteps;
        }
        // Only a double slash strikes twice for one attack, so any other weapon that restarts its
        // arc fails here.
        EXPECT_EQ(restarts, c.equippedWeapon()->activePerk == game::WeaponPerk::DoubleSlash ? 1 : 0);
        EXPECT_GE(shownSteps, 3) << "the arc lasts a few frames";
        EXPECT_LT(shownSteps, 30);
        // last is the final shape seen while the arc still showed, a step before its end, so the
        // head is allowed to be slightly short of 1.
        EXPECT_NEAR(last.head, 1, 0.05) << "the head reached the end of the swing";

        // The next strike starts a new arc from the beginning.
        Wait(0.3f);
        c.TriggerAttack();
        EXPECT_TRUE(trail->showing());
        // Read without a step after the attack, so the age is exactly 0.
        EXPECT_FLOAT_EQ(trail->age(), 0);
        TearDown();
        SetUp();
    }
}

TEST_F(StrikeFeelTest, AHitHoldsTheEnemysPoseAndFlashesItForItsFramesWhileTheGameGoesOn) {
    Character& c = Standing(4);
    c.isGod = true;
    Enemy& enemy = Snake(1);
    Steps(2);
    engine::SkeletonAnimation* figure = FigureOf(enemy);
    engine::Renderer* picture = enemy.renderer.Get();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(picture, nullptr);
    const float before = TrackTime(figure);
    Steps(1);
    // Without this, a figure that never animated would pass the check for a held pose.
    ASSERT_GT(TrackTime(figure), before) << "the snake animates before the hit";

    const int full = enemy.currentHealth;
    const float hitAt = Now();
    c.TriggerAttack();
    EXPECT_EQ(enemy.currentHealth, full - 1) << "the hit counts at once";
    auto* stop = enemy.gameObject().GetComponent<game::HitStop>();
    ASSERT_NE(stop, nullptr);
    // Taken after the hit and before any step, so this is the pose the hold has to keep.
    const float held = TrackTime(figure);
    float lastFlash = picture->highlightAmount();
    EXPECT_GT(lastFlash, 0.5f);
    // The loop starts at 1 because the frame of the hit counts as the first held one. A hold of 4
    // frames, for example, is checked on the 3 steps that follow.
    for (int i = 1; i < stop->holdFrames; ++i) {
        Steps(1);
        EXPECT_TRUE(figure->held());
        EXPECT_FLOAT_EQ(TrackTime(figure), held) << "the pose holds on frame " << i;
        EXPECT_LT(picture->highlightAmount(), lastFlash) << "the flash fades";
        lastFlash = picture->highlightAmount();
    }
    // The clock kept running through the hold: only the figure stood still, not the world.
    EXPECT_GT(Now(), hitAt) << "game time went on";
    // Two steps lead past the end of the hold, so what follows sees the figure released and the
    // flash gone.
    Steps(2);
    EXPECT_FALSE(figure->held());
    EXPECT_EQ(picture->highlightAmount(), 0);
    const float resumed = TrackTime(figure);
    Steps(1);
    EXPECT_GT(TrackTime(figure), resumed) << "the figure moves again";

    // A killing hit holds the figure too, and a continue's reset lets go of it.
    Wait(0.3f);
    c.TriggerAttack();
    EXPECT_TRUE(enemy.isDead);
    EXPECT_TRUE(figure->held());
    enemy.Reset();
    // Checked with no step in between: the reset itself has to let go, without waiting for the
    // hold to run out.
    EXPECT_FALSE(figure->held());
    EXPECT_EQ(picture->highlightAmount(), 0);
}

TEST_F(StrikeFeelTest, HurtShakesOnlyThePictureAndNotWhenTheViewMayNotShake) {
    for (const bool mayShake : {true, false}) {
        SCOPED_TRACE(mayShake ? "view may shake" : "view may not shake");
        // Set anew in each pass, since the service belongs to a world that SetUp replaces, and
        // before the hurt that would start the shake.
        world().GetService<services::FXService>()->viewShake = mayShake;
        Character& c = Standing(3);
        engine::Camera* camera = MainCamera();
        ASSERT_NE(camera, nullptr);
        const engine::Vec3 at = camera->transform().position();
        const auto* shake = c.gameObject().GetComponent<game::HurtShake>();
        ASSERT_NE(shake, nullptr);

        c.Hurt(1, false, game::DamageCause::Enemy);
        int moved = 0, steps = 0;
        // Runs all 60 steps even after the shake is over, so the checks below see the picture
        // settled and not merely between two swings.
        for (; steps < 60; ++steps) {
            Steps(1);
            // The shake lives in the draw offset alone. The camera's own position has to stay
            // exactly where it was, because that is what the game itself sees.
            const engine::Vec2 d = camera->drawOffset;
            if (d.x != 0 || d.y != 0) ++moved;
            EXPECT_EQ(camera->transform().position().x, at.x);
            EXPECT_EQ(camera->transform().position().y, at.y);
        }
        if (mayShake) {
            EXPECT_GE(moved, 5) << "the picture shook for a moment";
        } else {
            // Not a single step may show an offset, not even a small one.
            EXPECT_EQ(moved, 0);
        }
        EXPECT_FALSE(shake->shaking());
        EXPECT_EQ(camera->drawOffset.x, 0) << "and settled where the camera is";
        EXPECT_EQ(camera->drawOffset.y, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(StrikeFeelTest, TheArcTheSparksTheHitAndTheShakeWaitWhileTheRoundIsStopped) {
    // The ad card turns the run switch off; the pause screen stops the clock.
    struct Stop {
        const char* what;
        void (*set)(engine::World&, bool stopped);
    };
    // The two stops work by opposite values: the run switch is off while stopped, and the time
    // scale is 0 while stopped and 1 otherwise. The effects have to respect both.
    const Stop stops[] = {
        {"run switch", [](engine::World& w, bool stopped) { w.SetRunSwitch(!stopped); }},
        {"pause", [](engine::World& w, bool stopped) { w.time().SetTimeScale(stopped ? 0.0f : 1.0f); }},
    };
    for (const Stop& stopper : stops) {
        SCOPED_TRACE(stopper.what);
        Character& c = Standing(4);
        Enemy& enemy = Snake(1);
        Steps(2);
        c.TriggerAttack();
        c.Hurt(1, false, game::DamageCause::Enemy);
        // Set only after the Hurt above, which has to land to start the shake.
        c.isGod = true;  // the one shake: the snake's own bites would start more
        Steps(1);
        game::SwooshTrail* trail = TrailOf(c);
        ASSERT_NE(trail, nullptr);
        // The arc hangs under the swing's spark emitter.
        engine::Transform* swing = trail->transform().parent();
        ASSERT_NE(swing, nullptr);
        auto* sparks = swing->gameObject().GetComponent<engine::ParticleEmitter>();
        auto* stop = enemy.gameObject().GetComponent<game::HitStop>();
        const auto* shake = c.gameObject().GetComponent<game::HurtShake>();
        engine::Camera* camera = MainCamera();
        ASSERT_NE(sparks, nullptr) << "the swing throws sparks";
        ASSERT_NE(stop, nullptr);
        // All four effects must be under way before the stop. One that had already ended would
        // look unchanged through it and the test would show nothing.
        ASSERT_TRUE(trail->showing());
        ASSERT_GT(sparks->particleCount(), 0);
        ASSERT_TRUE(stop->holding());
        ASSERT_TRUE(shake->shaking());
        const float age = trail->age();
        const float sparksTime = sparks->simulation().time();
        // Copied by value, as are the other readings here, so they stay at the moment before the
        // stop while the live objects are read again later.
        const engine::Vec2 spark = sparks->simulation().particle(0).position;
        const float flash = enemy.renderer->highlightAmount();
        const engine::Vec2 offset = camera->drawOffset;

        stopper.set(world(), true);
        // Thirty steps are enough for each of the effects to finish when time runs, as the second
        // half shows, so an effect that ignored the stop would be caught.
        Steps(30);
        EXPECT_FLOAT_EQ(trail->age(), age);
        EXPECT_FLOAT_EQ(sparks->simulation().time(), sparksTime);
        EXPECT_EQ(sparks->simulation().particle(0).position.x, spark.x) << "the sparks hang where they were";
        EXPECT_EQ(sparks->simulation().particle(0).position.y, spark.y);
        EXPECT_TRUE(stop->holding());
        EXPECT_FLOAT_EQ(enemy.renderer->highlightAmount(), flash);
        EXPECT_EQ(camera->drawOffset.x, offset.x);
        EXPECT_EQ(camera->drawOffset.y, offset.y);

        // The same thirty steps with the stop lifted: now everything runs to its end, which proves
        // that the effects were waiting and not stuck.
        stopper.set(world(), false);
        Steps(30);
        EXPECT_FALSE(trail->showing());
        EXPECT_FALSE(sparks->isPlaying()) << "the sparks went on and burnt out";
        EXPECT_FALSE(stop->holding());
        EXPECT_FALSE(shake->shaking());
        EXPECT_EQ(camera->drawOffset.x, 0);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace weapontest
