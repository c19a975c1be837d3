#pragma once
// A bare opponent for contact tests: a root with a small animator and the controller,
// and one body on its "Hips" (no gravity, so only the game's forces move it). The root
// has no volume of its own, so the tests decide what it touches.
#include "characters_fixture.hpp"
#include "engine/render/particle_effect.hpp"
#include "game/characters/enemy_ai_controller.hpp"

namespace chartest {

inline std::shared_ptr<engine::AnimatorController> SmallEnemyAnimator() {
  auto c = std::make_shared<engine::AnimatorController>("Enemy");
  c->AddFloat("RanState");
  c->AddState("Stand", {});
  return c;
}

class OpponentFixture : public CharactersFixture {
 protected:
  game::EnemyAIController& MakeOpponent(Vector3 at = {}, float mass = 10) {
    engine::Engine::BuildScope scope(engine);
    GameObject& root = engine.CreateObject("Enemy");
    root.transform().SetPosition(at);
    GameObject& hips = engine.CreateObject("Hips", &root.transform());
    hips.transform().SetLocalPosition({0, 0.75f, 0});
    hips.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    auto& body = hips.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    body.SetUseGravity(false);
    auto& animator = root.AddComponent<engine::Animator>(SmallEnemyAnimator());
    auto& enemy = root.AddComponent<game::EnemyAIController>();
    enemy.animator = &animator;
    enemy.rigidBody = &body;
    enemy.timeToResetBones = 0.31f;
    enemy.BloodShed = &root.AddComponent<engine::ParticleEffect>();
    return enemy;
  }
  // A trigger volume to hand to OnTriggerEnter / OnTriggerExit.
  engine::Collider& Tagged(const char* tag) { return Volume(tag, {100, 100, 100}, {1, 1, 1}); }
};

}  // namespace chartest
