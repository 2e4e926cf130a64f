/*
 * Builds one enemy of a given kind, arms it for a spawn, runs it frame by frame and plays out the
 * hits it takes until it dies. A life starts with setEnemyInfo, which copies table values in, and
 * then rebirth, which scales them by difficulty and sets the entry wait. From then on update
 * counts waits and freezes down and hands the enemy to the AI of its kind, while changeAction
 * holds the state and picks its clip. Clip callbacks drive the rest: a key frame may hurt the
 * hero, and the end of a clip chooses the next state. Kill streak, tasks and skills are shared
 * through singletons.
 */
#include "actors/Sp01.h"

#include <cmath>
#include <new>

#include "actors/Hero.h"
#include "actors/WeaponManager.h"
#include "animation/MigFrame.h"
#include "animation/MigSpriteNode.h"
#include "app/MusicHelper.h"
#include "battle/HudLayer.h"
#include "battle/MapDepth.h"
#include "battle/Sp01Boss.h"
#include "battle/StageScene.h"
#include "battle/ppavger.h"
#include "engine/core/Actions.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteBatchNode.h"
#include "state/EnemyInfoEntry.h"
#include "state/GameRandom.h"
#include "state/GameTask.h"
#include "state/Tools.h"
#include "state/UISetLayerb.h"
#include "ui/UILoadingi.h"

namespace {

// Per-kind appearance, read once by init. hpHeight is the height of the HP bars above the enemy's
// origin, in the enemy's own coordinates.
struct KindLook {
    const char* anim;
    const char* plist;
    float secondsPerUnit;
    float scale;
    float hpHeight;
};

// Indexed directly by kind, so a row's position must match the kind's number. A row too many fails
// to compile, but one too few leaves a last entry with null names.
constexpr KindLook kKindLooks[kSp01KindCount] = {
    {"chef.dat", "chef.plist", 0.1f, 1.0f, 70.0f},
    {"dama.dat", "dama.plist", 0.1f, 1.0f, 70.0f},
    {"boy.dat", "boy.plist", 0.07f, 1.0f, 70.0f},
    {"girl.dat", "girl.plist", 0.07f, 1.0f, 70.0f},
    {"dog.dat", "dog.plist", 0.06f, 1.0f, 50.0f},
    {"boy_max.dat", "boy_max.plist", 0.1f, 1.0f, 70.0f},
    {"police.dat", "police.plist", 0.1f, 1.0f, 70.0f},
    {"police_max.dat", "police_max.plist", 0.1f, 1.0f, 70.0f},
    {"worker.dat", "worker.plist", 0.1f, 1.0f, 70.0f},
    {"zombie.dat", "zombie.plist", 0.1f, 1.0f, 70.0f},
    {"zombie_max.dat", "zombie_max.plist", 0.1f, 1.0f, 70.0f},
    {"worker_max.dat", "worker_max.plist", 0.1f, 1.0f, 70.0f},
    {"boss01.dat", "boss01.plist", 0.1f, 1.5f, 105.0f},
    {"boss2.dat", "boss2.plist", 0.1f, 1.5f, 122.0f},
    {"zhizhu.dat", "zhizhu.plist", 0.1f, 0.7f, 50.0f},
    {"boss03.dat", "boss03.plist", 0.1f, 1.5f, 70.0f},
};

// Reach of kinds 12-15; every other kind reaches 45 px.
constexpr float kBossReach[4] = {81.0f, 85.0f, 45.0f, 81.0f};
constexpr float kNormalReach = 45.0f;

// The difficulty's additions: speed, HP, hurt.
constexpr float kSpeedAdd[3] = {0.0f, 0.1f, 0.1f};
constexpr float kHPAdd[3] = {0.0f, 50.0f, 100.0f};
constexpr float kHurtAdd[3] = {0.0f, 5.0f, 15.0f};

constexpr int kHPBatchCapacity = 29;
constexpr int kRingDepth = -100;
constexpr float kRingScale = 0.7f;

// A hit from this source takes the bomb skill's damage instead of the gun's, and a kill by it also
// counts towards the bomb task.
constexpr int32_t kBombSource = 26;
constexpr int kSkillBomb = 0;
constexpr int kSkillCritical = 5;
constexpr int kSkillDamageAdd = 6;
constexpr int kSkillFreeze = 8;
constexpr int kAttackBoost = 0;
constexpr int32_t kHeroInUse = 2;
constexpr double kStreakSeconds = 3.0;
constexpr float kDropSpread = 60.0f;
constexpr float kDropMinDistance = 15.0f;
constexpr float kFirstBossShieldSeconds = 15.0f;
// Compared with > against a count raised at each lie-down: from a count of 0, the bar can empty
// three times (0, 1, 2) and still lead to a lie-down; at 3 the boss dies.
constexpr int32_t kThirdBossSplits = 2;

constexpr int kTaskEnemyKilled = 0;
constexpr int kTaskBossKilled = 1;
constexpr int kTaskBombKill = 4;

// rand() as a percentage in [0, 100).
double randomPercent() {
    // Dividing by 2^31 as a double keeps the result below 100, so under the callers' strict < a
    // chance of 0 never succeeds and one of 100 always does. A draw of 1073741824 gives 50.0.
    return static_cast<double>(gameRand()) / 2147483648.0 * 100.0;
}

// Clamped to 0-2 because the result indexes the three-entry addition tables; a setting of 5 counts
// as 2 and -1 as 0.
int difficultyIndex() {
    const int d = UISetLayerb::shared()->m_nCurDifficult;
    return d < 0 ? 0 : (d > 2 ? 2 : d);
}

// Four facings have clips: 4 is up, 5 down, 6 up mirrored, 7 down mirrored. The two helpers below
// split these numbers into mirror and up/down.
bool isDirectional(int32_t direction) {
    return direction >= 4 && direction <= 7;
}

bool mirroredFor(int32_t direction) {
    return direction == 6 || direction == 7;
}

bool upFor(int32_t direction) {
    return direction == 4 || direction == 6;
}

// The clip base of a state: "<base>_up" / "<base>_down" unless `single`.
struct StateClip {
    const char* up;
    const char* down;
};

}  // namespace

// Returns null when allocation or init fails. The result is autoreleased, so a caller that keeps
// it must retain it or add it to a parent.
Sp01* Sp01::create(int32_t kind, float delay) {
    Sp01* enemy = new (std::nothrow) Sp01();
    if (enemy && enemy->init(kind, delay)) {
        enemy->autorelease();
        return enemy;
    }
    delete enemy;
    return nullptr;
}

Sp01::~Sp01() {
    if (m_pAnim) {
        // The animation holds a plain pointer back to this enemy as its event handler. It is
        // cleared first, so that an animation still retained elsewhere can't call into a destroyed
        // enemy.
        m_pAnim->setKeyFrameEventHandle(nullptr);
        m_pAnim->cleanup();
    }
    engine::safeRelease(m_pAnim);
    engine::safeRelease(m_pHP_red);
    engine::safeRelease(m_pHP_green);
    engine::safeRelease(m_pLightCircle);
}

// This setter and the three after it skip the same pointer and otherwise swap the retained
// reference that the destructor gives back.
void Sp01::setm_pAnim(MigSpriteNode* anim) {
    if (anim != m_pAnim) engine::assignRetained(m_pAnim, anim);
}
void Sp01::setm_pHP_red(engine::Sprite* sprite) {
    if (sprite != m_pHP_red) engine::assignRetained(m_pHP_red, sprite);
}
void Sp01::setm_pHP_green(engine::Sprite* sprite) {
    if (sprite != m_pHP_green) engine::assignRetained(m_pHP_green, sprite);
}
void Sp01::setm_pLightCircle(engine::Sprite* sprite) {
    if (sprite != m_pLightCircle) engine::assignRetained(m_pLightCircle, sprite);
}

// Sets up what lasts across lives: kind, animation, ring and HP bars. A kind outside the table
// still returns true but gets none of these nodes, which is why the other methods test them for
// null.
bool Sp01::init(int32_t kind, float delay) {
    if (!ActionSprite::init()) return false;
    // Building the pools starts the kill streak's clock afresh.
    UISetLayerb::shared()->setLastStackTime(Tools::millisecondNow());
    m_nClass_Id = kind;
    if (delay > 0.0f) {
        // With a delay, update stops at its pause test until the one-shot timer calls
        // continueUpdate.
        setm_bPauseUpdate(true);
        scheduleOnce([this](float) { continueUpdate(); }, "Sp01::continueUpdate", delay);
    }
    if (kind >= 0 && kind < kSp01KindCount) {
        const KindLook& look = kKindLooks[kind];
        setm_pAnim(MigSpriteNode::create(look.anim, look.plist, "anim/", true, "walk_up", look.secondsPerUnit));
        if (m_pAnim) {
            m_pAnim->setScale(look.scale);
            m_pAnim->setKeyFrameEventHandle(this);
            addChild(m_pAnim);
        }
        setm_pLightCircle(engine::Sprite::createWithSpriteFrameName(kRingFrame));
        if (m_pLightCircle) {
            m_pLightCircle->setScale(kRingScale);
            m_pLightCircle->setVisible(false);
            // The negative depth draws the ring behind the animation. It stays hidden until
            // rebirth finds the enemy to be an elite.
            addChild(m_pLightCircle, kRingDepth);
        }
        m_fHPHeight = look.hpHeight;
        initHPRect();
    }
    m_bTurnSide = gameRand() % 2 == 0;
    return true;
}

// Builds the bar as a fill over a backing. Both are needed: if either frame is missing, neither is
// added to the scene.
void Sp01::initHPRect() {
    setm_pHP_red(engine::Sprite::createWithSpriteFrameName(kHPBackFrame));
    setm_pHP_green(engine::Sprite::createWithSpriteFrameName(kHPFillFrame));
    if (!m_pHP_red || !m_pHP_green) return;
    m_fGreenRectWidth = m_pHP_green->getContentSize().width;
    for (engine::Sprite* bar : {m_pHP_red, m_pHP_green}) {
        // Anchored at the left edge and shifted by half the width, the bar is centred at full HP
        // and shrinks towards the left when updateHPFill scales it. With a width of 40 it spans
        // -20 to 20, and at half HP the fill spans -20 to 0.
        bar->setAnchorPoint({0.0f, 0.5f});
        bar->setPosition(-m_fGreenRectWidth / 2.0f, m_fHPHeight);
    }
    engine::Node* holder = engine::SpriteBatchNode::create(kHPSheet, kHPBatchCapacity);
    if (holder) {
        addChild(holder);
    } else {
        holder = this;  // no sheet texture: the bars still show, unbatched
    }
    holder->addChild(m_pHP_red, 0);
    holder->addChild(m_pHP_green, 1);
}

// Must run before each rebirth: rebirth changes speed, maximum HP and hurt in place, so without
// fresh table values the difficulty additions would pile up from one life to the next.
void Sp01::setEnemyInfo(const EnemyInfoEntry& info) {
    m_nCoinChance = info.coins.probability;
    m_nCoinMax = info.coins.max;
    m_nCoinMin = info.coins.min;
    m_nHuojiantong = info.huojiantong;
    m_nJiatelin = info.jiatelin;
    m_nSunshineChance = info.sunshine.probability;
    m_nSunshineMax = info.sunshine.max;
    m_nSunshineMin = info.sunshine.min;
    m_fHurtToHero = info.hurtHPToHero;
    m_nElite = info.balight;
    m_fMoveSpeed = info.moveSpeed;
    m_nMaxHP = info.hp;
    m_nHP = info.hp;
}

// Starts a life under the given spawn name and registers the enemy by it. The enemy is left hidden
// in the waiting state, and update shows it once entryFrames have been counted down.
void Sp01::rebirth(float entryFrames, std::string_view spawnName) {
    m_sSpawnName = std::string(spawnName);
    UISetLayerb::shared()->setSp01Info(spawnName, this);
    if (m_pLightCircle) m_pLightCircle->setVisible(m_nElite == 1);

    const int d = difficultyIndex();
    const int first = gameRand() % 100;
    const int second = gameRand() % 100;
    // Two independent draws give a jitter of -0.099 to 0.099 centred on zero, and the factor 60
    // turns a per-frame speed at 60 frames a second into a per-second one. Base 1.0 at difficulty
    // 1 with draws 50 and 20 gives (1.0 + 0.1 + 0.05 - 0.02) * 60 = 67.8.
    m_fMoveSpeed = (m_fMoveSpeed + kSpeedAdd[d] + 0.001f * static_cast<float>(first) -
                    0.001f * static_cast<float>(second)) *
                   60.0f;
    // Maximum and current HP are set together so the life starts full: a table value of 100 at
    // difficulty 2 gives 200 for both.
    m_nMaxHP = m_nHP = mapdepth::saturate(mapdepth::truncToInt64(static_cast<float>(m_nMaxHP) + kHPAdd[d]));
    m_fHurtToHero += kHurtAdd[d];

    m_bStuck = false;
    m_eCurActionState = kSp01StateWaiting;
    m_bRemove = false;
    if (m_pHP_red) m_pHP_red->setVisible(true);
    if (m_pHP_green) m_pHP_green->setVisible(true);
    m_pPrePosition = engine::Vec2{0.0f, 0.0f};
    m_bStopMoveTemp = false;
    // A wait far past any battle's length holds at the 32-bit top instead of wrapping.
    m_nSp01PauseCount = mapdepth::saturate(mapdepth::truncToInt64(entryFrames));
    m_fBossTimer = 0.0f;
    m_fBossElapsed = 0.0f;
    m_nIDInSp01Info = Tools::str2num(Tools::getSecondSplit_OfChar(spawnName));
    if (m_pHP_green) m_pHP_green->setScaleX(1.0f);
    setVisible(false);
}

// The order of the steps matters. The entry wait and the freeze are counted before the pause flag
// is tested, because a frozen enemy has that flag set and would otherwise never thaw. The body box
// is refreshed before the AI runs.
void Sp01::update(float dt) {
    // 1. The red of a hit fades after its time; an elite stays red.
    if (m_pAnim) {
        if (m_fRedTimeLeft > 0.0f || m_nElite == 1) {
            m_fRedTimeLeft -= dt;
            m_pAnim->setColor(kRedTint);
        } else {
            m_pAnim->setColor(kNoTint);
        }
    }

    // 2. Counted down: an entry wait of N frames shows the enemy in its update N + 1.
    if (m_eCurActionState == kSp01StateWaiting) {
        if (m_nSp01PauseCount > 0) {
            --m_nSp01PauseCount;
            return;
        }
        setVisible(true);
        // Clears a pause left over from the last life, so that the clip started below actually
        // plays.
        resumeASp01(this);
        // The box of the last life would be hit where that life ended.
        updateTwoBoundingBox();
        findHero(false);
        changeAction(kSp01StateWalk, m_eDirection, false);
        return;
    }

    // 3. Frozen by a hit; a dying enemy goes on dying.
    m_bRetargeted = false;
    if (m_nSp01PauseCount > 0) {
        // A freeze of N frames uses up N updates; the last one thaws the enemy, and the AI acts
        // again on the update after it.
        --m_nSp01PauseCount;
        if (isRunning()) pauseASp01(this);
        // The die clip has to play to its end, since animationDone is what sets the remove flag.
        // So death breaks the freeze at once, and -1 both skips the thaw below and keeps the next
        // update out of this block.
        if (m_eCurActionState == kSp01StateDie) {
            resumeASp01(this);
            m_nSp01PauseCount = -1;
        }
        if (m_nSp01PauseCount == 0) resumeASp01(this);
        return;
    }

    // 4.
    if (getm_bPauseUpdate()) return;

    // 5.
    updateTwoBoundingBox();

    // 6.
    switch (m_nClass_Id) {
        case kSp01Boss01:
            ai_big_guard(dt);
            break;
        case kSp01Boss2:
            ai_big_teacher(dt);
            break;
        case kSp01Boss03:
            ai_big_spTeacher(dt);
            break;
        // Every kind but the three bosses above comes here, and only these kinds go through
        // checkMoveBack.
        default:
            checkMoveBack(dt);
            ai_normal(dt);
            break;
    }
}

// Recomputes the body box from the current frame's green rectangle, at the enemy's position and
// the animation's scale. Without a frame the previous box stays.
void Sp01::updateTwoBoundingBox() {
    MigFrame* frame = m_pAnim ? m_pAnim->getCurrentFrame() : nullptr;
    if (!frame) return;
    m_rGreenRect = Tools::getRectFromMigAnim(frame->getRectGreen(), this, m_pAnim->getScaleX(), m_pAnim->getScaleY());
}

float Sp01::getAttackReach() const {
    // The four kinds are consecutive, so the offset from the first indexes the table: the second
    // boss is 13 - 12 = 1, which gives 85 px.
    if (m_nClass_Id >= kSp01Boss01 && m_nClass_Id <= kSp01Boss03) return kBossReach[m_nClass_Id - kSp01Boss01];
    return kNormalReach;
}

// Only a distance test that decides whether to attack; it deals no damage. The distance must be
// strictly less than the reach, and without a stage or hero it is false.
bool Sp01::bHurtHero() const {
    StageScene* stage = StageScene::stageScene;
    const Hero* hero = stage ? stage->getm_pHero() : nullptr;
    return hero && getPosition().distance(hero->getPosition()) < getAttackReach();
}

// The one place where state and direction change together with the clip. Unforced requests are
// dropped while the enemy is dying or attacking, and also when nothing would change, so an AI that
// asks for the same walk each frame doesn't restart the clip. Forced requests always pass.
void Sp01::changeAction(int32_t state, int32_t direction, bool force) {
    if (!force) {
        switch (m_eCurActionState) {
            case kSp01StateDie:
            case kSp01StateAttack:
            case kSp01StateGuardAttack1:
            case kSp01StateShieldAttack:
            case kSp01StateGuardAttack2:
                return;
            default:
                break;
        }
        if (state == m_eCurActionState && direction == m_eDirection) return;
    }
    m_eCurActionState = state;
    m_eDirection = direction;
    if (state == kSp01StateDie) {
        // Death takes its own path because it also updates the kill streak; changeTo_Die then
        // starts the clip itself.
        changeTo_Die();
    } else {
        playStateClip(state, direction);
    }
}

// Maps a state to its clip, loop count and mirroring. Walking, shield walk, summon, egg and
// disappear pass 0 loops, the others 1.
void Sp01::playStateClip(int32_t state, int32_t direction) {
    if (!m_pAnim) return;
    // These three kinds have die clips for up and down; all others use the single "die" clip and
    // keep the mirroring they had.
    const bool dieUpDown = m_nClass_Id == kSp01Boss01 || m_nClass_Id == kSp01Zhizhu || m_nClass_Id == kSp01Boss03;
    // Single clips: the mirror they get, or keep.
    enum class Mirror { Never, ByFacing, Keep };
    auto single = [&](const char* clip, uint32_t loops, Mirror mirror, bool backToDefault) {
        if (mirror != Mirror::Keep) m_pAnim->setFlipX(mirror == Mirror::ByFacing && mirroredFor(direction));
        m_pAnim->runAnimation(clip, loops, backToDefault);
    };
    auto directional = [&](const char* up, const char* down, uint32_t loops) {
        // A facing outside 4-7 leaves the running clip as it is, even though changeAction has
        // already stored the new state.
        if (!isDirectional(direction)) return;
        m_pAnim->setFlipX(mirroredFor(direction));
        m_pAnim->runAnimation(upFor(direction) ? up : down, loops, true);
    };
    switch (state) {
        case kSp01StateWalk:
            return directional("walk_up", "walk_down", 0);
        case kSp01StateAttack:
            return directional("attack_up", "attack_down", 1);
        case kSp01StateHurt:
            return directional("hurt_up", "hurt_down", 1);
        case kSp01StateDie:
            if (dieUpDown) return directional("die_up", "die_down", 1);
            return single("die", 1, Mirror::Keep, true);
        case kSp01StateDisappear:
            return single("diappear", 0, Mirror::Keep, false);
        case kSp01StateGuardAttack1:
            return directional("attack_up_01", "attack_down_01", 1);
        case kSp01StateGuardAttack2:
            return directional("attack_up_02", "attack_down_02", 1);
        case kSp01StateShieldUp:
            return directional("max_up", "max_down", 1);
        case kSp01StateShieldWalk:
            return directional("max_walk_up", "max_walk_down", 0);
        case kSp01StateShieldAttack:
            // The low bit of a random draw picks one of two shield attacks with equal odds.
            if (gameRand() & 1) return directional("max_attack_up_02", "max_attack_down_02", 1);
            return directional("max_attack_up_01", "max_attack_down_01", 1);
        case kSp01StateShieldDown:
            return directional("maxback_up", "maxback_down", 1);
        case kSp01StateTransform:
            return single("bianshen_1", 1, Mirror::Never, true);
        case kSp01StateSummon:
            return single("men", 0, Mirror::ByFacing, true);
        case kSp01StateTransformBack:
            return single("bianshen_2", 1, Mirror::ByFacing, true);
        case kSp01StateLieDown:
            return directional("paxia_up", "paxia_down", 1);
        case kSp01StateEgg:
            return directional("baochi_up", "baochi_down", 0);
        case kSp01StateGetUp:
            return directional("qilai_up", "qilai_down", 1);
        case kSp01StateSplit:
            return single("fenlie", 1, Mirror::Never, true);
        default:
            return;  // 0, 14 and 20 keep the clip
    }
}

// Picks the next state when a clip ends. Changes are forced because changeAction refuses unforced
// ones out of the attack and die states, which would leave the enemy stuck on a finished clip.
void Sp01::animationDone(MigSpriteNode* /*node*/) {
    switch (m_eCurActionState) {
        case kSp01StateAttack:
            // The attack repeats for as long as the hero stays within reach, keeping the same
            // facing.
            changeAction(bHurtHero() ? kSp01StateAttack : kSp01StateWalk, m_eDirection, true);
            break;
        case kSp01StateHurt:
        case kSp01StateShieldDown:
        case kSp01StateTransformBack:
            changeAction(kSp01StateWalk, m_eDirection, true);
            break;
        case kSp01StateDie:
            changeAction(kSp01StateDisappear, m_eDirection, true);
            // Set only after the die clip has finished, so the death is seen in full before the
            // enemy is marked for removal.
            m_bRemove = true;
            break;
        case kSp01StateGuardAttack1:
        case kSp01StateGuardAttack2:
            // Forced both ways: without force an attack state refuses the walk.
            if (bHurtHero()) {
                changeAction((gameRand() & 1) ? kSp01StateGuardAttack2 : kSp01StateGuardAttack1, m_eDirection, true);
            } else {
                changeAction(kSp01StateWalk, m_eDirection, true);
            }
            break;
        case kSp01StateShieldUp:
            changeAction(kSp01StateShieldWalk, m_eDirection, true);
            break;
        case kSp01StateShieldAttack:
            (void)bHurtHero();
            changeAction(kSp01StateShieldWalk, m_eDirection, true);
            break;
        case kSp01StateTransform:
            m_fBossElapsed = 0.0f;
            // The time for the summon state, with the elapsed counter restarted beside it.
            m_fBossTimer = 20.0f;
            changeAction(kSp01StateSummon, m_eDirection, true);
            break;
        case kSp01StateLieDown:
            m_fBossTimer = 3.0f;
            changeAction(kSp01StateEgg, m_eDirection, true);
            break;
        case kSp01StateSplit:
            findHero(false);
            changeAction(kSp01StateWalk, m_eDirection, true);
            wanderAfterSplit();
            break;
        case kSp01StateGetUp:
            splitThirdBoss();
            break;
        default:
            break;
    }
}

// This is where an attack lands. Being in reach only starts the clip; at a key frame the frame's
// red rectangle must overlap the hero's body box, so a hero who has stepped away by then takes
// nothing.
void Sp01::KeyFrameEvent(MigSpriteNode* /*node*/, KeyFrameEventParameter* /*parameter*/) {
    MigFrame* frame = m_pAnim ? m_pAnim->getCurrentFrame() : nullptr;
    StageScene* stage = StageScene::stageScene;
    Hero* hero = stage ? stage->getm_pHero() : nullptr;
    if (!frame || !hero) return;
    const engine::Rect attack =
        Tools::getRectFromMigAnim(frame->getRectRed(), this, m_pAnim->getScaleX(), m_pAnim->getScaleY());
    if (!attack.intersectsRect(hero->getm_rBodyGreenRect())) return;
    float damage = m_fHurtToHero;
    // The first boss hits harder in its shield form: 10 becomes 13. The range test needs the
    // shield states to stay consecutive in the enum, from shield up to shield down.
    if (m_nClass_Id == kSp01Boss01 && m_eCurActionState >= kSp01StateShieldUp &&
        m_eCurActionState <= kSp01StateShieldDown) {
        damage *= 1.3f;
    }
    hero->do_Hurt(damage);
}

// Hits are ignored while the enemy is still waiting to enter, dying, marked for removal or close
// to the map's border.
bool Sp01::bCanNotHurt() const {
    return m_eCurActionState == kSp01StateWaiting || m_eCurActionState == kSp01StateDie || m_bRemove ||
           isNearMapEdge();
}

// The comparisons are strict, so an enemy exactly kEdgeMargin from a border can already be hit.
bool Sp01::isNearMapEdge() const {
    const engine::Vec2& p = getPosition();
    return p.x < kEdgeMargin || p.x > StageScene::m_FMapWidth - kEdgeMargin ||
           p.y > StageScene::m_FMapHeight - kEdgeMargin || p.y < kEdgeMargin;
}

void Sp01::alter_m_nHP(int32_t delta) {
    // Summed in 64 bits so a huge delta can't wrap, then held between 0 and the maximum: 30 HP
    // with a delta of -45 ends at 0. A negative maximum counts as 0.
    const int64_t hp = static_cast<int64_t>(m_nHP) + delta;
    m_nHP = static_cast<int32_t>(hp < 0 ? 0 : (hp > m_nMaxHP ? std::max(m_nMaxHP, 0) : hp));
}

namespace {
// True only for the hit that crosses the mark, so each mark fires once on the way down. With a
// maximum of 200 and f = 0.7, going from 150 to 130 fires, and the next hit from 130 to 120
// doesn't.
bool passed(int32_t before, int32_t now, int32_t max, double f) {
    return before > f * max && now <= f * max;
}
}  // namespace

bool Sp01::isHpFromPass70() const {
    return passed(m_nHPBeforeHurt, m_nHP, m_nMaxHP, 0.7);
}
bool Sp01::isHpFromPass40() const {
    return passed(m_nHPBeforeHurt, m_nHP, m_nMaxHP, 0.4);
}
bool Sp01::isHpFromPass10() const {
    return passed(m_nHPBeforeHurt, m_nHP, m_nMaxHP, 0.1);
}

void Sp01::updateHPFill() {
    // A table without the name arms a maximum of 0: an empty bar, not 0 / 0.
    if (m_pHP_green) {
        m_pHP_green->setScaleX(m_nMaxHP > 0 ? static_cast<float>(m_nHP) / static_cast<float>(m_nMaxHP) : 0.0f);
    }
}

// Applies one hit: rolls critical and freeze, works out the damage, lowers the HP, then lets the
// kind decide between dying, changing form and flinching. The bar and the damage number are
// updated last.
void Sp01::changeToHurt(int32_t source) {
    if (bCanNotHurt()) return;
    // Must be stored before the HP changes, because the 70, 40 and 10 percent tests compare it
    // with the HP after the hit.
    m_nHPBeforeHurt = m_nHP;
    UISetLayerb* state = UISetLayerb::shared();
    StageScene* stage = StageScene::stageScene;

    const bool critical = randomPercent() < state->getCurSkillUpdateValue(kSkillCritical);
    if (critical) showPromptOnBody(kPromptCritical, 0);
    if (randomPercent() < state->getCurSkillUpdateValue(kSkillFreeze) && !isBoss()) {
        // Only sets the counter; the next update does the actual pausing. Bosses are exempt.
        m_nSp01PauseCount = kFreezeFrames;
    }

    float damage = 0.0f;
    if (source == kBombSource) {
        damage = state->getCurSkillUpdateValue(kSkillBomb);
    } else {
        // The gun held at the hit, whatever gun fired.
        WeaponManager* weapons = stage ? stage->getm_pWeaponManager() : nullptr;
        const int gun = weapons ? weapons->getCurGunType() : state->m_nCurGunType;
        damage = state->getValueOfGunAttribute(gun, 0, 2);
    }
    if (stage && stage->isHasAutoSkill(kAttackBoost)) damage *= 1.5f;
    const float add = state->getCurSkillUpdateValue(kSkillDamageAdd);
    // A critical doubles the base damage but not the flat addition. A gun value of 20 with the
    // boost is 30; critical with an addition of 5 makes 65. Halved by a boss form it is 32.5,
    // times 1.15 is 37.375, and 37 HP are taken.
    damage = critical ? 2.0f * damage + add : damage + add;

    const int32_t st = m_eCurActionState;
    if (m_nClass_Id == kSp01Boss2 && st >= kSp01StateTransform && st <= kSp01StateTransformBack) damage *= 0.5f;
    if (m_nClass_Id == kSp01Boss01 && st >= kSp01StateShieldUp && st <= kSp01StateShieldDown) damage *= 0.5f;
    // The third boss loses no HP from the start of lying down until it has got up; the hit ends
    // here without a damage number.
    if (m_nClass_Id == kSp01Boss03 && st >= kSp01StateLieDown && st <= kSp01StateGetUp) return;
    if (state->m_nSecondHeroState == kHeroInUse) damage *= 1.15f;

    const int32_t dealt = mapdepth::saturate(mapdepth::truncToInt64(damage));
    alter_m_nHP(-dealt);

    switch (m_nClass_Id) {
        case kSp01Boss2:
            // The marks are tested before death, so a hit from 15 percent straight to 0 starts the
            // transformation and the next hit kills. One hit that passes several marks starts only
            // one transformation.
            if (isHpFromPass70() || isHpFromPass40() || isHpFromPass10()) {
                changeAction(kSp01StateTransform, m_eDirection, true);
            } else if (m_nHP <= 0) {
                dieAsBoss();
            } else {
                m_fRedTimeLeft = 0.1f;
            }
            break;
        case kSp01Boss03:
            if (m_nHP <= 0) {
                if (m_pHP_red) m_pHP_red->setVisible(false);
                if (m_pHP_green) m_pHP_green->setVisible(false);
                // An empty bar is a real death only after enough lie-downs; before that the boss
                // lies down, and its clips lead on through the egg to the split.
                if (m_nVariationCount > kThirdBossSplits) {
                    dieAsBoss();
                } else {
                    ++m_nVariationCount;
                    changeAction(kSp01StateLieDown, m_eDirection, true);
                }
            } else {
                m_fRedTimeLeft = 0.1f;
            }
            break;
        case kSp01Boss01:
            if (isHpFromPass70() || isHpFromPass40() || isHpFromPass10()) {
                // Set here rather than when the shield clip ends, unlike the transform and egg
                // timers that animationDone sets.
                m_fBossTimer = kFirstBossShieldSeconds;
                changeAction(kSp01StateShieldUp, m_eDirection, true);
            } else if (m_nHP <= 0) {
                dieAsBoss();
            } else {
                m_fRedTimeLeft = 0.05f;
            }
            break;
        default:
            if (m_nHP <= 0) {
                dieNormally(source);
            } else {
                // Not forced, so a hit during an attack still costs HP but doesn't interrupt the
                // attack.
                changeAction(kSp01StateHurt, m_eDirection, false);
            }
            break;
    }

    updateHPFill();
    showPromptOnBody(kPromptDamage, dealt);
}

void Sp01::dieAsBoss() {
    if (m_pHP_red) m_pHP_red->setVisible(false);
    if (m_pHP_green) m_pHP_green->setVisible(false);
    // Tested before the change to the die state below; the other way round the test would always
    // fail and nothing would drop.
    if (m_eCurActionState != kSp01StateDie) createProp();
    changeAction(kSp01StateDie, m_eDirection, true);
    if (GameTask* tasks = GameTask::shared()) tasks->updateData(kTaskBossKilled);
    MusicHelper::shared()->playEffect("raw/dead.mp3");
}

void Sp01::dieNormally(int32_t source) {
    if (m_pHP_red) m_pHP_red->setVisible(false);
    if (m_pHP_green) m_pHP_green->setVisible(false);
    if (m_eCurActionState != kSp01StateDie) createProp();
    changeAction(kSp01StateDie, m_eDirection, true);
    if (GameTask* tasks = GameTask::shared()) {
        // A bomb kill counts twice: for the bomb task and for the general kill task.
        if (source == kBombSource) tasks->updateData(kTaskBombKill);
        tasks->updateData(kTaskEnemyKilled);
    }
    MusicHelper::shared()->playEffect("raw/dead.mp3");
}

// Asks the director how many coins and gems this enemy yields and scatters them around the place
// of death. Each item gets its own random end point, asked for with 60 as the spread and 15 as the
// minimum distance. Without a stage, director or props manager nothing drops.
void Sp01::createProp() {
    StageScene* stage = StageScene::stageScene;
    Sp01Boss* director = stage ? stage->getm_pSp01Boss() : nullptr;
    ppavger* props = stage ? stage->getm_pSp01PP() : nullptr;
    if (!director || !props) return;
    const engine::Vec2 at = getPosition();
    int32_t n = 0;
    if (director->createCoins(this, &n) && n > 0) {
        for (int32_t i = 0; i < n; ++i) {
            props->createCoins(at, Tools::createARandomPointInCircle(at, kDropSpread, kDropMinDistance));
        }
    }
    n = 0;
    if (director->createSunshine(this, &n) && n > 0) {
        for (int32_t i = 0; i < n; ++i) {
            MusicHelper::shared()->playEffect("raw/zuanshi.mp3");
            props->createSunShine(at, Tools::createARandomPointInCircle(at, kDropSpread, kDropMinDistance));
        }
    }
}

void Sp01::changeTo_Die() {
    UISetLayerb* state = UISetLayerb::shared();
    StageScene* stage = StageScene::stageScene;
    HudLayer* hud = stage ? stage->getm_pHud() : nullptr;
    UILoadingi* number = hud ? hud->getSkillNum() : nullptr;
    engine::Sprite* plate = hud ? hud->getSkillBg() : nullptr;
    engine::Sprite* caption = hud ? hud->getSkillText() : nullptr;
    const double now = Tools::millisecondNow();
    if (now - state->getLastStackTime() < kStreakSeconds) {
        ++state->m_nKillCount;
        state->setLastStackTime(now);
        if (number) number->setValue(state->m_nKillCount, true);
        for (engine::Node* node : {static_cast<engine::Node*>(number), static_cast<engine::Node*>(plate),
                                   static_cast<engine::Node*>(caption)}) {
            if (!node) continue;
            node->setVisible(true);
            // The last kill's fade may still be running or may have left the node transparent and
            // scaled, so actions, scale and opacity are all reset before new ones start.
            node->stopAllActions();
            node->setScale(1.0f);
            if (auto* rgba = dynamic_cast<engine::RGBAProtocol*>(node)) rgba->setOpacity(255);
        }
        if (number) {
            // Grows for 0.5 s, holds for 0.1 s, then fades for 2.5 s while shrinking back: 3.1 s
            // in all, just longer than the streak window.
            number->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.5f, 1.2f), engine::DelayTime::create(0.1f),
                engine::Spawn::create(engine::FadeOut::create(2.5f), engine::ScaleTo::create(0.5f, 1.0f))));
        }
        if (plate) {
            // The two delays match the number's grow and hold times, so all three parts start
            // fading together after 0.6 s.
            plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::DelayTime::create(0.1f),
                                                      engine::FadeOut::create(2.5f)));
        }
        if (caption) {
            caption->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.5f, 1.1f), engine::DelayTime::create(0.1f),
                engine::Spawn::create(engine::FadeOut::create(2.5f), engine::ScaleTo::create(0.5f, 1.0f))));
        }
    } else {
        state->setLastStackTime(now);
        state->m_nKillCount = 0;
        if (number) number->setVisible(false);
        if (plate) plate->setVisible(false);
        if (caption) caption->setVisible(false);
        if (number) number->setValue(0, true);
    }
    // Called directly because changeAction has already stored the state; a forced changeAction
    // from here would come straight back to this method.
    playStateClip(kSp01StateDie, m_eDirection);
    if (m_pLightCircle) m_pLightCircle->setVisible(false);
}

// Only records a push by a gun and moves nothing itself. A second call replaces the first push
// instead of adding to it.
void Sp01::initMoveBackFromGun(float radians, float frames, float speed) {
    m_bMoveBackFromGun = true;
    m_fMoveBackRadians = radians;
    m_fMoveBackAllCount = frames;
    m_fMoveBackSpeed = speed;
}

// The animation is a node of its own, so its actions are paused separately from the enemy's. The
// flag set here also keeps update from reaching the AI.
void Sp01::pauseASp01(Sp01* enemy) {
    if (!enemy) return;
    enemy->setm_bPauseUpdate(true);
    if (MigSpriteNode* anim = enemy->getm_pAnim()) {
        anim->setColor(kFrozenTint);
        anim->pauseSchedulerAndActions();
    }
    enemy->pauseSchedulerAndActions();
}

void Sp01::resumeASp01(Sp01* enemy) {
    if (!enemy) return;
    enemy->setm_bPauseUpdate(false);
    if (MigSpriteNode* anim = enemy->getm_pAnim()) {
        // Clears the tint for every enemy; an elite gets its red back at the next update.
        anim->setColor(kNoTint);
        anim->resumeSchedulerAndActions();
    }
    enemy->resumeSchedulerAndActions();
}
