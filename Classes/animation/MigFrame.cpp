/*
 * Builds a frame in two steps, allocation then init, so that both factories return null if either
 * fails.
 */
#include "animation/MigFrame.h"

#include <new>

MigFrame* MigFrame::create() {
    MigFrame* frame = make();
    if (frame) frame->autorelease();
    return frame;
}

MigFrame* MigFrame::make() {
    MigFrame* frame = new (std::nothrow) MigFrame();
    if (frame && !frame->init()) {
        delete frame;
        return nullptr;
    }
    return frame;
}

bool MigFrame::init() {
    return true;
}
