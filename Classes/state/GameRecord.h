#pragma once
// The save file: the whole game state as a fixed sequence of 41 items, rewritten after every
// change and read at start and after a cloud copy replaced it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UISetLayerb;

class GameRecord {
public:
    // Writes the record to a temporary file, flushes it and renames it over the save file, then
    // hands the bytes read back to the cloud sync. A failure leaves the old file as it was.
    static void SaveGameProgress();
    // Reads the record into the game state; a missing file leaves the state unchanged.
    static void LoadGameProgress();
    // The new-game values, over what the constructor set; does not save.
    static void initDate();
    // The whole file with one zero byte appended; the byte count goes to size. Null when the file
    // does not open.
    static std::unique_ptr<uint8_t[]> _readFile(const std::string& path, size_t* size);

    static constexpr int kItemCount = 41;
    // The item holding the next daily-bonus time.
    static constexpr int kNextDailyBonusItem = 34;

    // The record bytes of a state, and reading record bytes into a state (never past the bytes).
    // Returns the number of items read whole: kItemCount for a complete record.
    static std::vector<uint8_t> encode(const UISetLayerb& state);
    static int decode(const uint8_t* bytes, size_t size, UISetLayerb& state);
};
