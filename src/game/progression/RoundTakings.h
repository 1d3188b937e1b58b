#pragma once
// What a finished round pays into the save game: its currencies. The round
// counts them (RoundStats); the end of the round credits them once
// (SaveGame::AddToSaveGame).
namespace game {

struct RoundTakings {
    int coins = 0;
    int gems = 0;
    int keys = 0;
    int specialKeys = 0;
};

}  // namespace game
