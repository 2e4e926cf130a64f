#pragma once
// The one handler of a node's key frames and clip ends. Both calls arrive in the node's own
// per-frame update, in the engine's scheduler pass.
class MigSpriteNode;
class KeyFrameEventParameter;

class KeyFrameEventProtocol {
public:
    // A key frame (flag above 0) became the shown frame.
    virtual void KeyFrameEvent(MigSpriteNode* node, KeyFrameEventParameter* parameter) = 0;
    // A clip run with a loop count finished its last loop.
    virtual void animationDone(MigSpriteNode* node) = 0;

protected:
    ~KeyFrameEventProtocol() = default;
};
