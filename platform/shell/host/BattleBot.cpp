/*
 * Plays a battle by reading the stage's state before each frame and answering with synthetic
 * touches. A frame passes through three gates in order: whether the battle has ended, whether a
 * dialog or offer is in the way, and then the actual play. The two sticks are long-lived touches
 * carried from frame to frame, so their held flags and last direction must match what the
 * dispatcher was told. Buttons and dialogs share one short tap with a common minimum gap, which
 * makes the order of the tap calls their priority.
 */
#include "BattleBot.h"

#include <algorithm>
#include <cmath>

#include "actors/Hero.h"
#include "actors/Sp01.h"
#include "actors/Turret.h"
#include "actors/WeaponManager.h"
#include "battle/GameFailedLayer.h"
#include "battle/HudLayer.h"
#include "battle/IOBuiledLay.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "battle/XGamingDialog.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"
#include "shop/towcoms.h"
#include "state/UISetLayerb.h"
#include "ui/GeneralDialog.h"
#include "ui/SpriteButton.h"

namespace platform {
namespace {

// The HUD's buttons, where it lays them out.
constexpr engine::Vec2 kAmmoButton{622.0f, 44.5f};
constexpr engine::Vec2 kBombButton{756.0f, 189.0f};
constexpr engine::Vec2 kFreezeButton{756.0f, 264.0f};
constexpr engine::Vec2 kScreenCentre{400.0f, 240.0f};
// Where the move lesson sends the hero.
constexpr engine::Vec2 kLessonRing{Hero::kMoveLessonTargetX, Hero::kMoveLessonTargetY};
constexpr float kBombReach = static_cast<float>(StageScene::kBombRadius);
// Steps ahead that must be clear of walls, and how close to a map edge is too close.
constexpr float kWallProbe[2] = {18.0f, 40.0f};
constexpr float kEdgeRange = 90.0f;
constexpr float kPi = 3.14159265f;
// Walking that gains less than this over kStuckFrames counts as stuck.
constexpr int64_t kStuckFrames = 40;
constexpr float kStuckDistance = 6.0f;

// Enemies in these states, or marked for removal, are left out both when steering and when
// counting a crowd for the skills.
bool fighting(const Sp01* enemy) {
    const int32_t s = enemy->getm_eCurActionState();
    return s != kSp01StateWaiting && s != kSp01StateDie && s != kSp01StateDisappear && s != kSp01StateUnarmed &&
           !enemy->getm_bRemove();
}

// The first shown offer under `node`, parents before children.
const towcoms* shownOffer(const engine::Node* node) {
    // A hidden node ends the search of its whole subtree, so an offer below a hidden parent is not
    // found even if its own flag says visible.
    if (!node || !node->isVisible()) return nullptr;
    if (const auto* offer = dynamic_cast<const towcoms*>(node)) return offer;
    for (const engine::Node* child : node->getChildren()) {
        if (const towcoms* offer = shownOffer(child)) return offer;
    }
    return nullptr;
}

// Keeps the length, so a unit heading stays one. A quarter turn (pi / 2) takes (1, 0) to (0, 1).
engine::Vec2 rotated(const engine::Vec2& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// Expects digits split by single spaces. "1 0 12" gives the name "1-0-12" and the index 12, built
// as 0 * 10 + 1 and then 1 * 10 + 2. With fewer than three numbers the index stays 0.
BattleBot::BattleBot(std::string level, uint32_t seed) : m_random(seed == 0 ? 1u : seed) {
    int parts[3] = {0, 0, 0};
    int k = 0;
    std::string name;
    for (char c : level) {
        if (c == ' ') {
            name += '-';
            ++k;
        } else {
            name += c;
            if (k < 3) parts[k] = parts[k] * 10 + (c - '0');
        }
    }
    m_levelName = name;
    m_levelIndex = parts[2];
}

void BattleBot::beforeFrame(int64_t frame) {
    if (m_result) return;
    engine::Director* director = engine::Director::existingInstance();
    StageScene* stage = StageScene::stageScene;
    if (!director || !stage) return;
    const engine::Scene* scene = director->getRunningScene();
    // Only once the battle's fade-in is over: before that the sticks take no touches.
    if (!scene || dynamic_cast<const engine::TransitionScene*>(scene) || stage->getParent() != scene) return;
    HudLayer* hud = stage->getm_pHud();
    if (!hud || !stage->getm_pHero()) return;
    // Set once, so the lesson states that come before the first running frame do not add to the
    // reported frame count.
    if (m_firstRunning < 0 && stage->getm_nGameState() == kGameStateRunning) m_firstRunning = frame;
    if (ended(stage, hud, frame)) {
        // Once the result is set, later calls return at the top, so this is the last chance to
        // lift the fingers.
        releaseSticks(director->getTouchDispatcher());
        return;
    }
    if (modalOpen(scene, frame)) return;
    play(stage, hud, frame);
}

bool BattleBot::ended(StageScene* stage, HudLayer* hud, int64_t frame) {
    const int32_t state = stage->getm_nGameState();
    bool won = false;
    if (state == kGameStateWin) {
        // The win state alone is not the end: until the HUD has its dialog this returns false and
        // the battle is still played.
        for (const engine::Node* child : hud->getChildren()) {
            if (dynamic_cast<const GeneralDialog*>(child)) won = true;
        }
        if (!won) return false;
    } else if (state == kGameStateFailed) {
        if (!dynamic_cast<const GameFailedLayer*>(hud->getChildByTag(HudLayer::kFailedDialogTag))) return false;
    } else {
        return false;
    }
    // First running at frame 100 and dialog at 1300 reports 1200; a battle never seen running
    // reports 0.
    const int64_t frames = m_firstRunning < 0 ? 0 : frame - m_firstRunning;
    m_result = "battle: level=" + m_levelName + " result=" + (won ? "won" : "lost") +
               " frames=" + std::to_string(frames) +
               " hits=" + std::to_string(stage->getm_pHero()->getm_nHasGetHurtNum());
    return true;
}

bool BattleBot::modalOpen(const engine::Node* scene, int64_t frame) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    // An offer takes every touch and closes only by its cancel (never a purchase), so it goes
    // first, even over a conversation; conversations go on a line per touch.
    const towcoms* offer = shownOffer(scene);
    if (!offer && XGamingDialog::liveCount() == 0) return false;
    // Lifting the sticks first leaves the tap as the bot's only finger on the screen.
    releaseSticks(touches);
    if (!offer) {
        tap(touches, kScreenCentre, frame);
    } else if (const SpriteButton* cancel = offer->getCancelButton()) {
        const engine::Size size = cancel->getContentSize();
        tap(touches, cancel->convertToWorldSpace({size.width / 2.0f, size.height / 2.0f}), frame);
    }
    // Also true when the tap came too soon or the offer has no cancel button, so play stays on
    // hold while something covers the battle.
    return true;
}

// Handles the one-button lessons first, then walking, firing, ammunition and skills. A tap refuses
// to follow another within kTapGap, so buying ammunition in a frame holds back the bomb and the
// freeze.
void BattleBot::play(StageScene* stage, HudLayer* hud, int64_t frame) {
    engine::TouchDispatcher* touches = engine::Director::getInstance()->getTouchDispatcher();
    Hero* hero = stage->getm_pHero();
    Sp01Boss* director = stage->getm_pSp01Boss();
    WeaponManager* weapons = stage->getm_pWeaponManager();
    const engine::Vec2 at = hero->getPosition();
    const int32_t state = stage->getm_nGameState();

    // The lessons each wait for one thing.
    if (state == kGameStateTeachingFillDanJia) {
        releaseSticks(touches);
        tap(touches, kAmmoButton, frame);
        return;
    }
    if (state == kGameStateTeachingBombKill) {
        releaseSticks(touches);
        tap(touches, kBombButton, frame);
        return;
    }
    if (state == kGameStateTeachingUseJiQiang) {
        releaseSticks(touches);
        tap(touches, {HudLayer::kGunSlotX[1], HudLayer::kGunSlotY}, frame);
        return;
    }

    engine::Vec2 target;
    bool turret = false;
    // Without a director this is false and target stays unused, which makes the fire stick let go
    // below.
    const bool inReach = director && director->getNearestSp01OfPoint(at, Hero::kAutoAimRange, &target, &turret);
    const engine::Vec2 goal = kLessonRing;
    holdMove(touches, moveDirection(stage, at, state == kGameStateTeachingMove ? &goal : nullptr));
    if (state == kGameStateTeachingMove) {
        holdFire(touches, nullptr);
        return;
    }
    holdFire(touches, inReach ? &target : nullptr);

    // An empty magazine and no reload under way: buy the bullets.
    if (weapons && weapons->isCurIdBulletIsNULL() && hud->getReloadFlag(weapons->getm_nCurGun()) == 0) {
        tap(touches, kAmmoButton, frame);
    }
    if (!director || state != kGameStateRunning) return;
    int inBombReach = 0;
    int close = 0;
    // One enemy can count twice: with a bomb radius of 500, one at 150 px is in both counts and
    // one at 300 px only in the bomb's.
    for (engine::Ref* r : *director->getm_pSp01s()) {
        const auto* enemy = static_cast<const Sp01*>(r);
        if (!fighting(enemy)) continue;
        const float d = enemy->getPosition().distance(at);
        if (d <= kBombReach) ++inBombReach;
        if (d <= kSurroundRange) ++close;
    }
    // An empty stock would only open the offer; a second level's first use is free.
    const UISetLayerb* game = UISetLayerb::shared();
    const bool free = m_levelIndex == 1 && game->m_nSkillButtonUseCount == 0;
    // The bomb goes first, and when its conditions hold the freeze is not considered in that
    // frame. The time is stored only if the tap went out, so a refused tap is tried again next
    // frame instead of costing kSkillGap.
    if (inBombReach >= kBombCrowd && (game->m_nBombNum > 0 || free) && frame - m_lastBomb >= kSkillGap) {
        if (tap(touches, kBombButton, frame)) m_lastBomb = frame;
    } else if (m_levelIndex != 0 && close >= kSurroundCount && (game->m_nFrozenNum > 0 || free) &&
               frame - m_lastFreeze >= kSkillGap) {
        if (tap(touches, kFreezeButton, frame)) m_lastFreeze = frame;
    }
}

// Adds up pushes away from enemies, turrets and map edges, then chooses one heading: the lesson's
// goal, the escape, or the chase of a distant enemy. The stuck check may turn that heading, and
// clearOfWalls has the last word.
engine::Vec2 BattleBot::moveDirection(StageScene* stage, const engine::Vec2& hero, const engine::Vec2* goal) {
    Sp01Boss* director = stage->getm_pSp01Boss();
    engine::Vec2 away;
    const Sp01* nearest = nullptr;
    float nearestDistance = 0.0f;
    if (director) {
        for (engine::Ref* r : *director->getm_pSp01s()) {
            const auto* enemy = static_cast<const Sp01*>(r);
            if (!fighting(enemy)) continue;
            const engine::Vec2 off = hero - enemy->getPosition();
            const float d = off.length();
            if (!nearest || d < nearestDistance) {
                nearest = enemy;
                nearestDistance = d;
            }
            // A unit vector away from the enemy, weighted by 1 - d / kCrowdRange: 0.5 at 130 px,
            // fading to 0 at 260. The lower bound on d avoids dividing by zero when both stand on
            // one spot.
            if (d < kCrowdRange && d > 0.01f) away += off * ((kCrowdRange - d) / (kCrowdRange * d));
        }
        if (engine::Dictionary* turrets = director->getm_pPTSp01s()) {
            for (const auto& [name, r] : *turrets) {
                const auto* t = static_cast<const Turret*>(r);
                if (t->bCanNotHurtPT()) continue;
                // The extra 40 makes the push begin before the hero enters the attack distance.
                // Turrets never become nearest, so the hero is not sent to chase them.
                const float reach = static_cast<float>(t->getAttackDistance()) + 40.0f;
                const engine::Vec2 off = hero - t->getPosition();
                const float d = off.length();
                if (d < reach && d > 0.01f) away += off * ((reach - d) / (reach * d));
            }
        }
    }
    // Map edges push back too: a corner is where a crowd pins the hero.
    const float w = StageScene::m_FMapWidth;
    const float h = StageScene::m_FMapHeight;
    // Grows from 0 at 90 px from the edge to 1 at the edge itself, so x = 45 adds 0.5. In a corner
    // both axes push.
    if (hero.x < kEdgeRange) away.x += (kEdgeRange - hero.x) / kEdgeRange;
    if (hero.x > w - kEdgeRange) away.x -= (hero.x - (w - kEdgeRange)) / kEdgeRange;
    if (hero.y < kEdgeRange) away.y += (kEdgeRange - hero.y) / kEdgeRange;
    if (hero.y > h - kEdgeRange) away.y -= (hero.y - (h - kEdgeRange)) / kEdgeRange;

    engine::Vec2 dir;
    if (goal) {
        // The goal overrides all pushes. Within half the lesson's reach the heading is zero, so
        // the hero stops there.
        dir = (*goal - hero).length() > Hero::kMoveLessonReach / 2.0f ? (*goal - hero).normalized() : engine::Vec2{};
    } else if (away.length() > 0.15f) {
        // Weak pushes are ignored: a lone enemy at 234 px gives 0.1 and the hero stands, at 208 px
        // it gives 0.2 and he backs off. Equal enemies on opposite sides cancel out in the same
        // way.
        dir = away.normalized();
    } else if (nearest && nearestDistance > Hero::kAutoAimRange * 0.8f) {
        // Nobody in reach: go and find them.
        dir = (nearest->getPosition() - hero).normalized();
    }
    // The heading is either a unit vector or zero, so 0.5 just tells them apart. Standing resets
    // the stuck check, or a deliberate stop would count as being stuck.
    if (dir.lengthSquared() < 0.5f) {
        m_lastPlaceFrame = -1;
        return {};
    }
    // Walking but not getting anywhere: turn aside for a while.
    if (m_lastPlaceFrame < 0) {
        m_lastPlace = hero;
        m_lastPlaceFrame = 0;
    }
    // Counts walking frames since m_lastPlace was taken; it is not a host frame number.
    if (++m_lastPlaceFrame >= kStuckFrames) {
        if (hero.distance(m_lastPlace) < kStuckDistance) {
            // Left or right by 0.5 to 1.6 radians, about 29 to 92 degrees. It lasts for 40 walking
            // frames including this one, so it has run out when the next stuck check decides
            // whether another is needed.
            m_detour = (std::uniform_int_distribution<int>(0, 1)(m_random) ? 1.0f : -1.0f) *
                       std::uniform_real_distribution<float>(0.5f, 1.6f)(m_random);
            m_detourUntil = kStuckFrames;
        }
        m_lastPlace = hero;
        m_lastPlaceFrame = 0;
    }
    if (m_detourUntil > 0) {
        --m_detourUntil;
        dir = rotated(dir, m_detour);
    }
    // Comes after the detour, so a turned heading is checked against walls too.
    return clearOfWalls(stage, hero, dir);
}

engine::Vec2 BattleBot::clearOfWalls(StageScene* stage, const engine::Vec2& hero, engine::Vec2 dir) const {
    const IOBuiledLay* map = stage->getm_pIOBuiledLay();
    if (!map) return dir;
    const float w = StageScene::m_FMapWidth;
    const float h = StageScene::m_FMapHeight;
    auto clear = [&](const engine::Vec2& d) {
        // Both probe points must be free, so a wall just ahead is not missed because the farther
        // point lies beyond it.
        for (float ahead : kWallProbe) {
            const engine::Vec2 p = hero + d * ahead;
            if (p.x < Hero::kMapMargin || p.y < Hero::kMapMargin || p.x > w - Hero::kMapMargin ||
                p.y > h - Hero::kMapMargin || map->isPointInCollides_People(p)) {
                return false;
            }
        }
        return true;
    };
    // The nearest free heading on either side, 15 degrees at a time.
    for (int k = 0; k <= 12; ++k) {
        for (int side : {1, -1}) {
            // The order is 0, +15, -15, +30, -30 and so on up to 180 degrees, so the smallest turn
            // wins and a tie goes to the positive side.
            const engine::Vec2 d = rotated(dir, side * k * kPi / 12.0f);
            if (clear(d)) return d;
            // Straight ahead and straight back are the same heading on both sides, so one look is
            // enough.
            if (k == 0 || k == 12) break;
        }
    }
    // Blocked all round: the zero vector makes holdMove lift the finger.
    return {};
}

void BattleBot::holdMove(engine::TouchDispatcher* touches, const engine::Vec2& dir) {
    if (dir.lengthSquared() < 0.5f) {
        if (m_moveHeld) {
            // The finger is lifted where the knob was last put, which is why m_moveDir is kept
            // between frames.
            const engine::Vec2 p = HudLayer::kMoveCentre + m_moveDir * kMoveKnob;
            touches->touchEnded(kMoveFinger, p.x, p.y);
            m_moveHeld = false;
        }
        return;
    }
    const engine::Vec2 p = HudLayer::kMoveCentre + dir * kMoveKnob;
    // Asks the dispatcher as well as the flag: if it no longer knows the touch, a move would have
    // nothing to act on, so the finger is pressed again.
    if (!m_moveHeld || !touches->getTouch(kMoveFinger)) {
        touches->touchBegan(kMoveFinger, p.x, p.y);
        m_moveHeld = true;
    } else if (dir != m_moveDir) {
        touches->touchMoved(kMoveFinger, p.x, p.y);
    }
    m_moveDir = dir;
}

void BattleBot::holdFire(engine::TouchDispatcher* touches, const engine::Vec2* aim) {
    const StageScene* stage = StageScene::stageScene;
    const bool twin = UISetLayerb::shared()->m_nControlMode == 1;
    if (!aim) {
        if (m_fireHeld) {
            touches->touchEnded(kFireFinger, HudLayer::kFireCentre.x, HudLayer::kFireCentre.y);
            m_fireHeld = false;
        }
        return;
    }
    engine::Vec2 p = HudLayer::kFireCentre;
    // Twin sticks: the knob goes the way the shots should.
    if (twin && stage && stage->getm_pHero()) {
        const engine::Vec2 way = *aim - stage->getm_pHero()->getPosition();
        // With the target practically on the hero there is no direction to normalize, and the knob
        // stays at the centre.
        if (way.lengthSquared() > 0.01f) p = p + way.normalized() * kFireKnob;
    }
    if (!m_fireHeld || !touches->getTouch(kFireFinger)) {
        touches->touchBegan(kFireFinger, p.x, p.y);
        m_fireHeld = true;
    } else if (twin) {
        // Outside twin mode the press stays on the centre, so holding it needs no moves.
        touches->touchMoved(kFireFinger, p.x, p.y);
    }
}

// The zero vector and the null aim select the release branches, which send nothing when no stick
// is held, so repeated calls do no harm.
void BattleBot::releaseSticks(engine::TouchDispatcher* touches) {
    holdMove(touches, {});
    holdFire(touches, nullptr);
}

bool BattleBot::tap(engine::TouchDispatcher* touches, const engine::Vec2& at, int64_t frame) {
    // After a tap at frame 100, frame 119 is refused and 120 goes through. A refused tap is not
    // queued; the caller has to ask again.
    if (frame - m_lastTap < kTapGap) return false;
    m_lastTap = frame;
    touches->touchBegan(kTapFinger, at.x, at.y);
    touches->touchEnded(kTapFinger, at.x, at.y);
    return true;
}

}  // namespace platform
