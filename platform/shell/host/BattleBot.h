#pragma once
// The host's player for --autoplay: before each frame it looks at the battle through the game's
// public accessors and answers with touches in design coordinates, the way a script would, until
// the win or the defeat dialog shows. The game never includes this.
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Geometry.h"

class HudLayer;
class StageScene;

namespace engine {
class Node;
class TouchDispatcher;
}  // namespace engine

namespace platform {

class BattleBot {
public:
    // `level` as the host got it ("D C L"); `seed` also drives the bot's own choices (never the
    // game's generator, whose draws the seed fixes).
    BattleBot(std::string level, uint32_t seed);

    // One look and one answer; `frame` is the host's frame about to run.
    void beforeFrame(int64_t frame);
    // Set once the battle has ended: "battle: level=D-C-L result=won|lost frames=N hits=H".
    const std::optional<std::string>& result() const { return m_result; }
    // The host frame of the first running frame; -1 before it.
    int64_t firstRunningFrame() const { return m_firstRunning; }
    // "D-C-L".
    const std::string& levelName() const { return m_levelName; }

    // Touch ids: one finger per stick, one for taps.
    static constexpr int kMoveFinger = 11;
    static constexpr int kFireFinger = 12;
    static constexpr int kTapFinger = 13;
    // Taps on a dialog or a button are spaced, so a press lands after the last one's effect.
    static constexpr int64_t kTapGap = 20;
    // Knob offsets from a stick's centre: well inside its 78 px radius.
    static constexpr float kMoveKnob = 50.0f;
    static constexpr float kFireKnob = 40.0f;
    // Enemies closer than this are walked away from.
    static constexpr float kCrowdRange = 260.0f;
    // Bomb: this many enemies within its 500 px; freeze: this many within kSurroundRange.
    static constexpr int kBombCrowd = 10;
    static constexpr int kSurroundCount = 6;
    static constexpr float kSurroundRange = 200.0f;
    static constexpr int64_t kSkillGap = 300;

private:
    bool ended(StageScene* stage, HudLayer* hud, int64_t frame);
    // A story dialog or an offer over the battle: true when one was there (and was tapped).
    bool modalOpen(const engine::Node* scene, int64_t frame);
    void play(StageScene* stage, HudLayer* hud, int64_t frame);
    // The way to walk this frame (a unit vector), or zero to stand.
    engine::Vec2 moveDirection(StageScene* stage, const engine::Vec2& hero, const engine::Vec2* goal);
    // `dir` turned as little as possible so that the next steps stay off walls and on the map.
    engine::Vec2 clearOfWalls(StageScene* stage, const engine::Vec2& hero, engine::Vec2 dir) const;
    void holdMove(engine::TouchDispatcher* touches, const engine::Vec2& dir);
    void holdFire(engine::TouchDispatcher* touches, const engine::Vec2* aim);
    void releaseSticks(engine::TouchDispatcher* touches);
    // False while the last tap is too recent.
    bool tap(engine::TouchDispatcher* touches, const engine::Vec2& at, int64_t frame);

    std::string m_levelName;
    int m_levelIndex = 0;
    std::minstd_rand m_random;
    std::optional<std::string> m_result;
    int64_t m_firstRunning = -1;
    int64_t m_lastTap = -1000000;
    int64_t m_lastBomb = -1000000;
    int64_t m_lastFreeze = -1000000;
    bool m_moveHeld = false;
    bool m_fireHeld = false;
    engine::Vec2 m_moveDir;
    // Stuck walking: the place seen some frames ago and a sideways turn while it lasts.
    engine::Vec2 m_lastPlace;
    int64_t m_lastPlaceFrame = 0;
    float m_detour = 0.0f;
    int64_t m_detourUntil = -1;
};

}  // namespace platform
