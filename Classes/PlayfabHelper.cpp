/*
 * Hands out one shared helper, built on the first call.
 */
#include "PlayfabHelper.h"

PlayfabHelper* PlayfabHelper::getInstance() {
    static PlayfabHelper instance;
    return &instance;
}

void PlayfabHelper::syncData(const std::vector<uint8_t>& /*bytes*/) {}
