// The sample pack's battle sheets: a frame the HUD batches resolves, with the battle's sheets
// loaded in their order, to the batch's own texture (the first sheet that names a frame keeps it).
#include <gtest/gtest.h>

#include <string>

#include "BattleFixture.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "engine/draw/Texture2D.h"

namespace {

using battletest::StageTest;

using SampleSheetsTest = StageTest;

TEST_F(SampleSheetsTest, EverySpriteOfTheHudBatchDrawsFromTheBatchTexture) {
    build();
    tick(2);
    engine::SpriteBatchNode* batch = hud->getm_pGameUIBatch();
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(batch->getTexture(), nullptr);
    ASSERT_FALSE(batch->getChildren().empty());
    for (engine::Node* child : batch->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(sprite, nullptr) << child->getClassName();
        ASSERT_NE(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getTexture()->getPath(), batch->getTexture()->getPath())
            << "at (" << sprite->getPositionX() << ", " << sprite->getPositionY() << ")";
    }
    EXPECT_FALSE(logContains("sprite uses another texture")) << logText();
}

}  // namespace
