// The game library (flow, track, progress, ui); its classes live in those folders.
namespace trackway::game_detail { int placeholder = 0; }
