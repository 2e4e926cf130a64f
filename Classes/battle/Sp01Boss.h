#pragma once
// The battle's enemy director (not a boss). It owns the enemy pools, one per kind, filled while
// the level loads from what the wave script needs; spawns by queue name (enemies at the map's
// entry points, drop-point goods, turret wake-ups, story dialogs); each frame advances the wave
// script, updates the active enemies and the map turrets, takes finished enemies off the map,
// ends a wave and starts the next or declares the win; runs the freeze-all skill; and answers
// the area-damage and nearest-target questions. Owned (released) by the battle layer.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

class IOBuiledLay;
class Sp01;
class Sp01Pool;
class Turret;
class darklayerba;

class Sp01Boss : public engine::Ref {
public:
    Sp01Boss();
    ~Sp01Boss() override;

    // The freeze-all picture's depth on the battle layer.
    static constexpr int kPausePictureZ = 2147483647;
    static constexpr const char* kPausePicture = "fullScreen02.png";

    virtual engine::Array* getm_pSp01s() const { return m_pSp01s; }
    virtual void setm_pSp01s(engine::Array* a) { engine::assignRetained(m_pSp01s, a); }
    virtual engine::Dictionary* getm_pPTSp01s() const { return m_pPTSp01s; }
    virtual void setm_pPTSp01s(engine::Dictionary* d) { engine::assignRetained(m_pPTSp01s, d); }
    virtual int32_t getm_nWaveNum() const { return m_nWaveNum; }
    virtual void setm_nWaveNum(int32_t n) { m_nWaveNum = n; }
    virtual int32_t getm_nXianShiWaveNum() const { return m_nXianShiWaveNum; }
    virtual void setm_nXianShiWaveNum(int32_t n) { m_nXianShiWaveNum = n; }
    virtual darklayerba* getm_pdarklayerba() const { return m_pdarklayerba; }
    virtual void setm_pdarklayerba(darklayerba* script);
    virtual float getm_nGamePauseTime() const { return m_nGamePauseTime; }
    virtual void setm_nGamePauseTime(float t) { m_nGamePauseTime = t; }
    virtual engine::Array* getm_pGirl() const { return m_pGirl; }
    virtual void setm_pGirl(engine::Array* a) { engine::assignRetained(m_pGirl, a); }
    virtual int32_t getm_pGirlCounting() const { return m_pGirlCounting; }
    virtual void setm_pGirlCounting(int32_t n) { m_pGirlCounting = n; }
    virtual engine::Array* getm_pBoy() const { return m_pBoy; }
    virtual void setm_pBoy(engine::Array* a) { engine::assignRetained(m_pBoy, a); }
    virtual int32_t getm_pBoyCounting() const { return m_pBoyCounting; }
    virtual void setm_pBoyCounting(int32_t n) { m_pBoyCounting = n; }
    virtual engine::Array* getm_pDog() const { return m_pDog; }
    virtual void setm_pDog(engine::Array* a) { engine::assignRetained(m_pDog, a); }
    virtual int32_t getm_pDogCounting() const { return m_pDogCounting; }
    virtual void setm_pDogCounting(int32_t n) { m_pDogCounting = n; }
    virtual engine::Array* getm_pBigTeacher() const { return m_pBigTeacher; }
    virtual void setm_pBigTeacher(engine::Array* a) { engine::assignRetained(m_pBigTeacher, a); }
    virtual int32_t getm_pBigTeacherCounting() const { return m_pBigTeacherCounting; }
    virtual void setm_pBigTeacherCounting(int32_t n) { m_pBigTeacherCounting = n; }
    virtual engine::Array* getm_pBigTeacherChild() const { return m_pBigTeacherChild; }
    virtual void setm_pBigTeacherChild(engine::Array* a) { engine::assignRetained(m_pBigTeacherChild, a); }
    virtual int32_t getm_pBigTeacherChildCounting() const { return m_pBigTeacherChildCounting; }
    virtual void setm_pBigTeacherChildCounting(int32_t n) { m_pBigTeacherChildCounting = n; }
    virtual engine::Array* getm_pBigSPTeacher() const { return m_pBigSPTeacher; }
    virtual void setm_pBigSPTeacher(engine::Array* a) { engine::assignRetained(m_pBigSPTeacher, a); }
    virtual int32_t getm_pBigSPTeacherCounting() const { return m_pBigSPTeacherCounting; }
    virtual void setm_pBigSPTeacherCounting(int32_t n) { m_pBigSPTeacherCounting = n; }
    virtual engine::Array* getm_pBigGuard() const { return m_pBigGuard; }
    virtual void setm_pBigGuard(engine::Array* a) { engine::assignRetained(m_pBigGuard, a); }
    virtual int32_t getm_pBigGuardCounting() const { return m_pBigGuardCounting; }
    virtual void setm_pBigGuardCounting(int32_t n) { m_pBigGuardCounting = n; }

    // "out/out%d%d.plist" for the chapter and level indexes (from 0).
    static std::string waveFileName(int chapter, int level);
    // Reads and checks a wave file: a dictionary with "waveNum" of at least 1, "outNum" not
    // negative, and every "wave%d" up to "waveNum" a dictionary with a "timelines" array. False
    // with the reason when it is missing or damaged. A wave with no timelines passes with a
    // warning in the log: the battle stays in that wave.
    static bool loadWaveFile(const std::string& file, engine::ValueMap* out, std::string* why);
    // The same over the file's text; `source` names it in the reasons.
    static bool parseWaveFile(std::string_view text, const std::string& source, engine::ValueMap* out,
                              std::string* why);

    // Set-up at loading: the wave file of the current selection. False (with a log line) when
    // the file is missing or damaged; the level is then not playable.
    bool initSp01s();
    bool initSp01sFromFile(const std::string& file);
    // The same over a checked wave file: pools, the script at wave 1, the map's turrets.
    void initSp01sFromData(const engine::ValueMap& waveFile);
    // The turrets of the map's "paota_point" group, dormant and laid under the actors.
    void initPTSp01s();

    // The battle layer's E step.
    void update(float dt);

    // Spawns by queue name. `waitFrames` is the entry wait, `queue` the queue number (from 1);
    // the point (0, 0) means the queue's entry point.
    void createASp01(float waitFrames, const std::string& name, int32_t queue, const engine::Vec2& point);
    // A split-off copy of the third boss at `point`.
    void createASp01_SPTeacherChild(float waitFrames, const std::string& name, const engine::Vec2& point,
                                    int32_t variationCount);
    // Pre-creates the pooled enemies one spawn of the kind needs.
    void addASp01ToPool(int32_t kind);
    // Takes an enemy off the map and out of the active list; it stays in its pool.
    void remvoeASp01(Sp01* enemy);

    void pauseASp01(Sp01* enemy);
    void resumeASp01(Sp01* enemy);
    void pauseAllSp01();
    void resumeAllSp01();
    // The freeze-all skill.
    void initPauseSp01();

    // Area damage: every hurtable active enemy within `radius` (inclusive).
    void hurtSp01_from_fullScreenBomb(const engine::Vec2& point, int32_t radius);
    // The same with the rocket's source, then every turret within reach.
    void hurtSp01_from_rpg(const engine::Vec2& point, int32_t radius);
    // The nearest hurtable enemy, then turret, closer than `maxDistance`. Nothing while no
    // enemy is active. The best distance is kept truncated, so a later near-tie wins.
    bool getNearestSp01OfPoint(const engine::Vec2& point, float maxDistance, engine::Vec2* target,
                               bool* isTurret) const;
    bool isSp01StillInStage(int32_t kind) const;
    // The enemy's coin / gem drop roll; the count is untouched when it fails.
    bool createCoins(const Sp01* enemy, int32_t* count) const;
    bool createSunshine(const Sp01* enemy, int32_t* count) const;

    Sp01Pool* getPool(int32_t kind) const;
    Turret* getTurret(const std::string& name) const;

private:
    IOBuiledLay* map() const;
    // Keeps the depth rule of the map's actors.
    static void resort(engine::Node* actor, int32_t depth);
    static bool rollDrop(int32_t chance, int32_t most, int32_t fewest, int32_t* count);
    void updateTurrets(float dt);
    // Every hurtable active enemy within `radius` takes one hit from `source`.
    void hurtActiveSp01s(const engine::Vec2& point, int32_t radius, int32_t source);

    engine::Array* m_pSp01s = nullptr;
    engine::Dictionary* m_pPTSp01s = nullptr;
    int32_t m_nWaveNum = 0;
    int32_t m_nXianShiWaveNum = 0;
    darklayerba* m_pdarklayerba = nullptr;
    float m_nGamePauseTime = 0.0f;
    std::map<int32_t, Sp01Pool*> m_mSp01Pools;
    engine::Array* m_pGirl = nullptr;
    int32_t m_pGirlCounting = 0;
    engine::Array* m_pBoy = nullptr;
    int32_t m_pBoyCounting = 0;
    engine::Array* m_pDog = nullptr;
    int32_t m_pDogCounting = 0;
    engine::Array* m_pBigTeacher = nullptr;
    int32_t m_pBigTeacherCounting = 0;
    engine::Array* m_pBigTeacherChild = nullptr;
    int32_t m_pBigTeacherChildCounting = 0;
    engine::Array* m_pBigSPTeacher = nullptr;
    int32_t m_pBigSPTeacherCounting = 0;
    engine::Array* m_pBigGuard = nullptr;
    int32_t m_pBigGuardCounting = 0;
};
