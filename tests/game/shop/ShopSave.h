#pragma once
// The save file as the shop tests read it: its bytes, and whether it holds the state as it stands.
#include <fstream>
#include <iterator>
#include <vector>

#include "state/GameRecord.h"
#include "state/RecordStore.h"
#include "state/UISetLayerb.h"

namespace shoptest {

inline std::vector<uint8_t> readSave() {
    std::ifstream in(RecordStore::getFilename(RecordStore::kSaveBaseName), std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline bool saveMatches(const UISetLayerb& state) {
    return readSave() == GameRecord::encode(state);
}

}  // namespace shoptest
