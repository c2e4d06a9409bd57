// Registers the game's component and asset types with the engine.
namespace brisal {
void RegisterGameTypes() {}
}  // namespace brisal
