#include "flow/game_state.h"

// The save operations are templates over the stored type and live in the header; the instances the game uses
// are made here once so that every caller shares them.
namespace trackway {

template void GameState::Save<bool>(const bool&, const std::string&);
template void GameState::Save<int>(const int&, const std::string&);
template void GameState::Save<float>(const float&, const std::string&);
template void GameState::Save<std::string>(const std::string&, const std::string&);
template bool GameState::Load<bool>(const std::string&);
template int GameState::Load<int>(const std::string&);
template float GameState::Load<float>(const std::string&);
template std::string GameState::Load<std::string>(const std::string&);

}  // namespace trackway
