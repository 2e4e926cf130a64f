#pragma once
// The floating damage number: a digit label that rises and fades, then removes itself.
#include <cstdint>

#include "engine/draw/Sprite.h"

class Sp01HurtFS : public engine::Sprite {
public:
    ENGINE_CREATE_FUNC(Sp01HurtFS)
    static constexpr int kLabelTag = 100;

    bool init() override;
    int32_t getIndex() const { return m_nIndex; }
    void setIndex(int32_t index) { m_nIndex = index; }
    // Shows value (after the atlas's minus glyph) and rises by `rise` while fading out in 0.5 s.
    void run(int32_t value, float rise);
    void runOverCallBack(engine::Node* node);

protected:
    Sp01HurtFS() = default;

private:
    int32_t m_nIndex = 0;
};

namespace prompt {
// The horizontal drift of rising numbers: rand() % 2 == 1 drifts right by rand() % 10, else left.
float randomDrift();
}  // namespace prompt
