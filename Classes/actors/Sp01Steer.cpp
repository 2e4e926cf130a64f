// The walking side of an enemy: chasing the hero with re-targets and wanders that grow with the
// distance, crowding, a pellet's knock-back, walls and map edges, facings, and the three bosses'
// shield, summons and splits.
#include <cmath>
#include <cstdio>
#include <string>

#include "actors/Hero.h"
#include "actors/Sp01.h"
#include "animation/MigFrame.h"
#include "animation/MigSpriteNode.h"
#include "battle/IOBuiledLay.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "engine/core/Array.h"
#include "state/GameRandom.h"
#include "state/Tools.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kPi = 3.14159274f;
constexpr float kTwoPi = 6.2831853f;
constexpr float kQuarterTurn = 1.5707963f;
// About 0.01745 radians.
constexpr float kOneDegree = kTwoPi / 360.0f;
constexpr int32_t kBombLesson = 8;
// Within this of the hero a wander ends at once.
constexpr int32_t kWanderEndDistance = 50;
constexpr float kOnTarget = 2.0f;
// The first blocked step only re-targets; the second one in a row exceeds this and starts a
// wander.
constexpr int32_t kBlockedStepsBeforeWander = 1;
constexpr int32_t kBlockedWanderFrames = 130;
constexpr float kGuardReach = 81.0f;
constexpr float kShieldSpeedAdd = 18.0f;
constexpr float kSpiderHurtPerFrame = 0.5f;
constexpr float kSummonTick = 1.0f;
constexpr int32_t kSplitWanderFrames = 20;
constexpr int kFreePointTries = 500;
constexpr float kFreePointMinDistance = 10.0f;
constexpr float kSplitSpread = 10.0f;
// The big bosses test a square this wide around their point against the walls.
constexpr float kBossSquare = 32.0f;

// Chance 1 in n, drawn the way the rest of the game draws it.
bool oneIn(int n) {
    // n must be above 1: a remainder by 1 is 0 and never matches, and 0 would divide by zero.
    return gameRand() % n == 1;
}

StageScene* stage() {
    return StageScene::stageScene;
}

bool inBombLesson() {
    return stage() && stage()->getm_nGameState() == kBombLesson;
}

// One row of the chase table: chances of a re-target and of a wander, and the wander's length.
struct ChaseRow {
    // Exclusive upper bound in pixels. Rows must stay in ascending order, since the first one
    // above the distance is used.
    int32_t below;
    int retarget;
    int wander;  // 0: never
    int32_t wanderFrames;
};
constexpr ChaseRow kChaseRows[] = {
    {200, 10, 0, 0},
    {300, 30, 400, 20},
    {400, 40, 300, 20},
    {500, 100, 400, 30},
    {INT32_MAX, 100, 20, 50},
};

}  // namespace

// ---- facing and heading -----------------------------------------------------------------------

void Sp01::changeDir(float radians) {
    // Negated degrees, wrapped into (-180, 180]. A heading of pi/4 gives -45 and facing 6, -pi/4
    // gives 45 and facing 7, -3pi/4 gives 135 and facing 5, and 3pi/4 gives -135, which keeps the
    // default 4. A non-finite heading also ends up as 4.
    float a = -(radians * kDegreesPerRadian);
    if (std::isfinite(a)) {
        a = std::fmod(a, 360.0f);
        if (a > 180.0f) a -= 360.0f;
        if (a <= -180.0f) a += 360.0f;
    }
    int32_t facing = 4;
    if (a >= -90.0f && a <= 0.0f) {
        facing = 6;
    } else if (a > 0.0f && a <= 90.0f) {
        facing = 7;
    } else if (a > 90.0f && a <= 180.0f) {
        facing = 5;
    }
    changeAction(m_eCurActionState, facing, false);
}

void Sp01::checkRadians() {
    // Subtracting a full turn from infinity leaves infinity, so the loops below would not end.
    if (!std::isfinite(m_fRadians)) return;
    while (m_fRadians > kPi) m_fRadians -= kTwoPi;
    while (m_fRadians < -kPi) m_fRadians += kTwoPi;
}

// moveToNext steps with the stored sine and cosine, not with the angle, so all three must change
// together. Writing m_fRadians alone would turn the enemy without changing its path.
void Sp01::setHeading(float radians) {
    m_fRadians = radians;
    checkRadians();
    m_fRadiansSin = std::sin(m_fRadians);
    m_fRadiansCos = std::cos(m_fRadians);
    changeDir(m_fRadians);
}

void Sp01::changeActionToNext(const engine::Vec2& target) {
    m_fRadians = (target - getPosition()).angle();
    m_fRadiansSin = std::sin(m_fRadians);
    m_fRadiansCos = std::cos(m_fRadians);
    changeDir(m_fRadians);
}

void Sp01::initMove(const engine::Vec2& point) {
    m_pNextPoint = point;
}

// Takes a snapshot of the hero's position, so the enemy walks to where he stood, not after him.
// Once it has succeeded, further calls do nothing until m_bRetargeted is false again, and a stuck
// enemy is refused too. The argument has no effect.
void Sp01::findHero(bool /*blocked*/) {
    if (m_bRetargeted || m_bStuck) return;
    StageScene* s = stage();
    Hero* hero = s ? s->getm_pHero() : nullptr;
    if (!hero) return;
    m_bRetargeted = true;
    initMove(hero->getPosition());
    changeActionToNext(m_pNextPoint);
}

void Sp01::initSleepWalking(int32_t frames, float spread) {
    if (frames > 0) m_nSleepWalkingCount = frames;
    // Dividing by 2^31 scales a non-negative 31-bit draw to between 0 and 1. With heading 0, a
    // spread of 2 pi and a draw of 0.25, the new heading is pi/2 when m_bTurnSide is set and -pi/2
    // when it is not.
    const float r = static_cast<float>(gameRand()) / 2147483648.0f;
    setHeading(m_bTurnSide ? m_fRadians + r * spread : m_fRadians - r * spread);
}

// ---- walls and edges --------------------------------------------------------------------------

bool Sp01::isCollideWall(const engine::Vec2& point) const {
    StageScene* s = stage();
    IOBuiledLay* map = s ? s->getm_pIOBuiledLay() : nullptr;
    // With no stage or map, nothing counts as a wall.
    if (!map) return false;
    // These two are tested as a square centred on the point: (100, 100) checks the box from (84,
    // 84) to (116, 116). The third boss is tested as a single point like the ordinary kinds.
    if (m_nClass_Id == kSp01Boss01 || m_nClass_Id == kSp01Boss2) {
        const float half = kBossSquare / 2.0f;
        return map->isRectInCollides_People(engine::Rect(point.x - half, point.y - half, kBossSquare, kBossSquare));
    }
    return map->isPointInCollides_People(point);
}

bool Sp01::isGoOut(const engine::Vec2& point) const {
    // A point exactly on an edge is still inside.
    return point.x < 0.0f || point.x > StageScene::m_FMapWidth || point.y > StageScene::m_FMapHeight ||
           point.y < 0.0f;
}

bool Sp01::getARandomPointArroundSp01NotInCollides(const engine::Vec2& centre, engine::Vec2* out, float spread) const {
    StageScene* s = stage();
    IOBuiledLay* map = s ? s->getm_pIOBuiledLay() : nullptr;
    for (int i = 0; i < kFreePointTries; ++i) {
        const engine::Vec2 p = Tools::createARandomPointInCircle(centre, spread, kFreePointMinDistance);
        // Without a map the first draw is accepted. When every try lands in a wall, the result is
        // false and `out` keeps its old value, so callers need their own fallback.
        if (map && map->isPointInCollides_People(p)) continue;
        if (out) *out = p;
        return true;
    }
    return false;
}

// ---- steps ------------------------------------------------------------------------------------

bool Sp01::isHeldStill() const {
    return m_eCurActionState == kSp01StateDie || getm_bPauseUpdate() || m_nSp01PauseCount > 0;
}

void Sp01::pushCrowd() {
    // Only an enemy whose last wander ended beside the hero pushes the others.
    if (m_nSleepWalkingCount >= 0 || isHeldStill()) return;
    StageScene* s = stage();
    Sp01Boss* director = s ? s->getm_pSp01Boss() : nullptr;
    engine::Array* enemies = director ? director->getm_pSp01s() : nullptr;
    if (!enemies) return;
    for (engine::Ref* r : *enemies) {
        auto* other = static_cast<Sp01*>(r);
        if (other == this || !other->getm_rGreenRect().intersectsRect(m_rGreenRect)) continue;
        if (other->m_bStopMoveTemp || other->isHeldStill()) continue;
        // Half of the overlapping enemies lose their next step. The others veer by up to one
        // degree for two frames, which also replaces whatever wander count they had.
        if (gameRand() % 2 == 0) {
            other->m_bStopMoveTemp = true;
        } else {
            other->initSleepWalking(2, kOneDegree);
        }
    }
}

void Sp01::moveToNext(float dt) {
    if (inBombLesson()) return;
    if (m_bStopMoveTemp) {
        // The flag is used up here, so being crowded costs one step and not a lasting halt.
        m_bStopMoveTemp = false;
        return;
    }
    pushCrowd();
    float step = dt * m_fMoveSpeed;
    // The range test relies on the four shield states having consecutive values, 8 to 11.
    if (m_nClass_Id == kSp01Boss01 && m_eCurActionState >= kSp01StateShieldUp &&
        m_eCurActionState <= kSp01StateShieldDown) {
        // Adds 18 pixels per second; at a dt of 1/60 that is 0.3 pixels more per step.
        step += dt * kShieldSpeedAdd;
    }
    const engine::Vec2 here = getPosition();
    m_pPrePosition = here;
    StageScene* s = stage();
    Hero* hero = s ? s->getm_pHero() : nullptr;
    const float distance = hero ? here.distance(hero->getPosition()) : 0.0f;
    // Converting a float too large for int32_t is undefined, so huge or non-finite distances
    // become INT32_MAX. Without a hero the distance is 0, which ends a wander at once.
    m_nDistanceToHero = std::isfinite(distance) && distance < 2.0e9f ? static_cast<int32_t>(distance) : INT32_MAX;
    const engine::Vec2 next(here.x + m_fRadiansCos * step, here.y + m_fRadiansSin * step);

    if (m_nSleepWalkingCount >= 1) {
        if (m_nDistanceToHero < kWanderEndDistance) {
            // The negative count ends the wander and also marks this enemy as one that pushes
            // others in pushCrowd. A wander that simply runs out stops at 0 and does not.
            m_nSleepWalkingCount = -1;
        } else {
            --m_nSleepWalkingCount;
        }
        if (isCollideWall(next) || isGoOut(next)) {
            // A blocked wander step turns to a random new heading instead of moving; -1 leaves the
            // remaining frames as they are.
            initSleepWalking(-1, kTwoPi);
        } else {
            setPosition(next);
        }
        if (m_nSleepWalkingCount < 1) {
            // Must come before findHero, which refuses while the enemy is stuck.
            m_bStuck = false;
            findHero(false);
        }
        return;
    }

    if (isCollideWall(next) || isGoOut(next)) {
        // Re-targets before m_bStuck is set, because findHero would refuse afterwards. The flag
        // then holds off new targets until a wander ends or the target point is reached.
        findHero(true);
        m_bStuck = true;
        ++m_nBlockedSteps;
        // m_nBlockedSteps is cleared only by a free chase step, not by wandering. An enemy that
        // comes out of this wander and is blocked again at once therefore starts the next 130
        // frames on that first blocked step.
        if (m_nBlockedSteps > kBlockedStepsBeforeWander) initSleepWalking(kBlockedWanderFrames, kTwoPi);
        return;
    }
    setPosition(next);
    m_nBlockedSteps = 0;
    // Arrival is tested per axis, within a box of 2 pixels either way. A longer step can jump over
    // the box, and then the random re-targets below correct the course.
    if (std::fabs(next.x - m_pNextPoint.x) < kOnTarget && std::fabs(next.y - m_pNextPoint.y) < kOnTarget) {
        m_bStuck = false;
        findHero(false);
        return;
    }
    // Bosses skip the table: a 1 in 5 chance of a re-target per step at every distance, and no
    // random wander.
    if (isBoss()) {
        if (oneIn(5)) findHero(false);
        return;
    }
    for (const ChaseRow& row : kChaseRows) {
        // At 350 pixels the first two rows are passed over and the 400 row applies: a 1 in 40
        // chance to re-target and 1 in 300 to wander for 20 frames. A distance of INT32_MAX
        // matches no row.
        if (m_nDistanceToHero >= row.below) continue;
        if (oneIn(row.retarget)) findHero(false);
        if (row.wander > 0 && oneIn(row.wander)) initSleepWalking(row.wanderFrames, kTwoPi);
        break;
    }
}

void Sp01::checkMoveBack(float /*dt*/) {
    if (!m_bMoveBackFromGun) return;
    // The flag drops on the last frame but that frame still moves, so a count of 3 gives three
    // steps.
    if (m_fMoveBackAllCount <= 1.0f) m_bMoveBackFromGun = false;
    m_fMoveBackAllCount -= 1.0f;
    if (inBombLesson()) return;
    if (!m_bStopMoveTemp) pushCrowd();
    const engine::Vec2 here = getPosition();
    m_pPrePosition = here;
    const engine::Vec2 next(here.x + std::cos(m_fMoveBackRadians) * m_fMoveBackSpeed,
                            here.y + std::sin(m_fMoveBackRadians) * m_fMoveBackSpeed);
    // The step is in pixels per frame and ignores dt. A blocked step is lost, not deferred, as the
    // count has already gone down. The chase heading is untouched, so walking resumes along it.
    if (!isCollideWall(next) && !isGoOut(next)) setPosition(next);
}

// ---- behaviour by kind ------------------------------------------------------------------------

void Sp01::ai_normal(float dt) {
    if (m_eCurActionState == kSp01StateWalk) {
        do_walk(dt);
    } else if (m_eCurActionState == kSp01StateAttack) {
        do_attack();
    }
}

void Sp01::do_walk(float dt) {
    if (bHurtHero()) {
        changeAction(kSp01StateAttack, m_eDirection, true);
    } else {
        moveToNext(dt);
    }
}

void Sp01::do_attack() {
    if (bHurtHero()) {
        // Turns toward the stored target point, not toward the hero's present position.
        changeActionToNext(m_pNextPoint);
    } else {
        // Refused while the attack clip runs: its end decides.
        changeAction(kSp01StateWalk, m_eDirection, false);
    }
}

void Sp01::ai_big_guard(float dt) {
    StageScene* s = stage();
    Hero* hero = s ? s->getm_pHero() : nullptr;
    switch (m_eCurActionState) {
        case kSp01StateWalk:
            // Entering the attack uses this fixed reach, while staying in it is decided by
            // bHurtHero in do_attack.
            if (hero && getPosition().distance(hero->getPosition()) < kGuardReach) {
                changeAction(gameRand() % 2 == 0 ? kSp01StateGuardAttack1 : kSp01StateGuardAttack2, m_eDirection,
                             true);
            } else {
                moveToNext(dt);
            }
            break;
        case kSp01StateGuardAttack1:
        case kSp01StateGuardAttack2:
            do_attack();
            break;
        case kSp01StateShieldWalk:
            // The same timer runs down in the shield walk and the shield attack, so switching
            // between them does not lengthen the shield.
            m_fBossTimer -= dt;
            if (m_fBossTimer <= 0.0f) {
                changeAction(kSp01StateShieldDown, m_eDirection, true);
            } else if (bHurtHero()) {
                changeAction(kSp01StateShieldAttack, m_eDirection, true);
            } else {
                moveToNext(dt);
            }
            break;
        case kSp01StateShieldAttack:
            m_fBossTimer -= dt;
            if (m_fBossTimer <= 0.0f) {
                // Not forced, unlike in the shield walk. If changeAction refuses, the timer stays
                // at or below 0 and the request is repeated next frame.
                changeAction(kSp01StateShieldDown, m_eDirection, false);
            } else if (bHurtHero()) {
                changeActionToNext(m_pNextPoint);
            } else {
                changeAction(kSp01StateShieldWalk, m_eDirection, false);
            }
            break;
        default:
            break;
    }
}

void Sp01::refreshAttackBox() {
    MigFrame* frame = m_pAnim ? m_pAnim->getCurrentFrame() : nullptr;
    // With no current frame the previous box stays in use.
    if (!frame) return;
    m_rRedRect = Tools::getRectFromMigAnim(frame->getRectRed(), this, m_pAnim->getScaleX(), m_pAnim->getScaleY());
}

std::string Sp01::nameWithId(const char* format) const {
    char name[48];
    // `format` must hold exactly one %d: "zhizhu_%d" with id 12 gives "zhizhu_12". Names over 47
    // characters are cut.
    std::snprintf(name, sizeof name, format, m_nIDInSp01Info);
    return name;
}

void Sp01::ai_big_teacher(float dt) {
    ai_normal(dt);
    StageScene* s = stage();
    Sp01Boss* director = s ? s->getm_pSp01Boss() : nullptr;
    if (m_eCurActionState == kSp01StateSummon) {
        refreshAttackBox();
        m_fBossElapsed += dt;
        if (m_fBossElapsed >= kSummonTick) {
            // The timer counts ticks here, not seconds of dt, and the last tick summons nothing:
            // starting at 4 it summons at 3, 2 and 1, then goes to the wait at 0.
            m_fBossTimer -= 1.0f;
            // Time beyond the full second is dropped, so one long frame gives a single tick.
            m_fBossElapsed = 0.0f;
            if (m_fBossTimer > 0.0f && director) {
                engine::Vec2 at(m_rRedRect.origin.x, m_rRedRect.origin.y);
                // The summon point is the attack box's origin corner; a mirrored clip needs the
                // opposite side.
                if (m_pAnim && m_pAnim->getFlipX()) at.x += m_rRedRect.size.width;
                IOBuiledLay* map = s->getm_pIOBuiledLay();
                // A point inside a wall would leave the newcomer stuck there, so it appears at the
                // boss's own position.
                if (map && map->isPointInCollides_People(at)) at = getPosition();
                director->createASp01(0.0f, nameWithId("zhizhu_%d"), -1, at);
            }
            if (m_fBossTimer <= 0.0f) {
                // Straight into the wait: the summon clip keeps running.
                m_ePreActionState = kSp01StateSummon;
                m_eCurActionState = kSp01StateSummonWait;
            }
        }
    } else if (m_eCurActionState == kSp01StateSummonWait) {
        refreshAttackBox();
    }
    if (m_eCurActionState == kSp01StateSummon || m_eCurActionState == kSp01StateSummonWait) {
        Hero* hero = s ? s->getm_pHero() : nullptr;
        // Applied on every frame of overlap and not scaled by dt, so the total depends on the
        // frame rate: 60 frames pass 30 in all.
        if (hero && m_rRedRect.intersectsRect(hero->getm_rBodyGreenRect())) hero->do_Hurt(kSpiderHurtPerFrame);
    }
    // Waits until no enemy of this kind is left on the stage, whoever summoned it. Without a
    // director the wait does not end.
    if (m_eCurActionState == kSp01StateSummonWait && director && !director->isSp01StillInStage(kSp01Zhizhu)) {
        m_ePreActionState = kSp01StateSummonWait;
        changeAction(kSp01StateTransformBack, m_eDirection, false);
    }
}

void Sp01::ai_big_spTeacher(float dt) {
    ai_normal(dt);
    if (m_eCurActionState != kSp01StateEgg) return;
    m_fBossTimer -= dt;
    // The timer must be set when the egg state begins; at 0 or less the boss gets up on the first
    // update.
    if (m_fBossTimer <= 0.0f) changeAction(kSp01StateGetUp, m_eDirection, true);
}

void Sp01::splitThirdBoss() {
    engine::Vec2 at = getPosition();
    // When all tries fail, the new enemy starts on the boss's own spot.
    if (!getARandomPointArroundSp01NotInCollides(getPosition(), &at, kSplitSpread)) at = getPosition();
    const std::string name = nameWithId("boss03_%d");
    // Read before rebirth, which re-arms this enemy's stats. The new enemy gets the same count, so
    // both halves carry on from the same number of splits.
    const int32_t splits = m_nVariationCount;
    StageScene* s = stage();
    if (Sp01Boss* director = s ? s->getm_pSp01Boss() : nullptr) {
        director->createASp01_SPTeacherChild(0.0f, name, at, splits);
    }
    rebirth(0.0f, name);
    // Re-armed at full health, still counting the splits of its line.
    m_nVariationCount = splits;
    // Comes after rebirth so that re-arming cannot undo it. The random turn of up to 90 degrees
    // helps the two halves part.
    initSleepWalking(kSplitWanderFrames, kQuarterTurn);
}

void Sp01::wanderAfterSplit() {
    // Turns from the current heading, so position and heading must be set before this call.
    initSleepWalking(kSplitWanderFrames, kQuarterTurn);
}
