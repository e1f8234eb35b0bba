#pragma once
// Puts the serialisers of the game's own record types (the level progress record and the avatar recording
// frame) into the save storage's start-up registration, at their fixed places. Called before the game's first
// storage call (the progress components' registration does it); calling it again changes nothing.
namespace trackway {

void RegisterProgressSerializers();

}  // namespace trackway
