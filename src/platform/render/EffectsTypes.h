#pragma once
// Registers the effect components (ParticleSystem, LineRenderer, Animator) and the records their
// content is written with, so templates can set every field by name. Call once at start-up (and in
// each test fixture that instantiates effects).

namespace brisal {

void RegisterEffectsTypes();

}  // namespace brisal
