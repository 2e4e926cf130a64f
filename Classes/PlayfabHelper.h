#pragma once
// The cloud copy of the save file. For now only the hand-off point the save writer calls.
#include <cstdint>
#include <vector>

class PlayfabHelper {
public:
    static PlayfabHelper* getInstance();
    // Offered the save file bytes just written; the cloud sync fills this in.
    void syncData(const std::vector<uint8_t>& bytes);
};
