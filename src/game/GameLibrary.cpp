// Anchor translation unit of the game library: the subsystems' sources are
// collected from their folders by the build, this file only keeps the library
// non-empty while a subsystem folder is still empty.
namespace game {
int GameLibraryAnchor() { return 0; }
}  // namespace game
