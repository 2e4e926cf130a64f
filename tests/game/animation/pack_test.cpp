// The sample pack's animations carry every clip the actors play, with drawable modules, body
// boxes and the key frames the actors wait for.
#include <set>

#include "AnimationTestSupport.h"

namespace animtest {
namespace {

// The initialiser's comma operator runs the registration, discards its result and yields true, so
// the hook is in place during static initialisation, before main starts. The hook drops both the
// animation cache and the sprite frame cache, so neither keeps entries from an earlier load.
const bool kResetHooked = (testsupport::addResetHook([] {
                               MigAnimationCache::purgeAll();
                               engine::SpriteFrameCache::destroyInstance();
                           }),
                           true);

using PackTest = AnimationTest;

// Appended to "stand_" and "walk_", so each hero file owes 32 clips. The gun sheets spell the same
// sixteen slots differently ("zs1" against "zshang1"), so the two tables cannot be merged.
const char* const kHeroSuffixes[] = {"up",      "down",  "left",  "right", "zshang1", "zshang2",
                                     "zshang3", "zxia3", "zxia2", "zxia1", "yshang3", "yshang2",
                                     "yshang1", "yxia1", "yxia2", "yxia3"};
const char* const kGunSuffixes[] = {"up",  "down", "left", "right", "zs1", "zs2", "zs3", "zx3",
                                    "zx2", "zx1",  "ys3",  "ys2",   "ys1", "yx1", "yx2", "yx3"};

// Filled by position with braces, so the field order matters. An initialiser with four values
// leaves keysOnlyThere false, and then stray key frames in other clips are not checked.
struct Wanted {
    std::string file;
    std::string defaultClip;
    std::vector<std::string> clips;
    std::vector<std::string> keyClips;  // clips that must hold a key frame
    // Every key frame of the actor's clips acts (an enemy's blow, a turret's shot), so no other
    // clip may carry one.
    bool keysOnlyThere = false;
};

// Builds the expectation table the first test walks: two heroes, two gun sheets, sixteen enemies
// and three single entries, 23 files in all.
std::vector<Wanted> wanted() {
    std::vector<Wanted> out;
    for (const char* hero : {"hero0", "hero_1"}) {
        Wanted w{std::string(hero) + ".dat", "stand_down", {}, {}};
        for (const char* s : kHeroSuffixes) {
            w.clips.push_back(std::string("stand_") + s);
            w.clips.push_back(std::string("walk_") + s);
        }
        out.push_back(w);
    }
    for (const char* guns : {"guns0", "guns_1"}) {
        Wanted w{std::string(guns) + ".dat", "jq_up", {}, {}};
        // Six families by sixteen suffixes, each with a plain and a "_fire_" clip, make 192 clips
        // per gun file.
        for (const char* family : {"sq", "jq", "sdq", "jjq", "jtl", "rpg"})
            for (const char* s : kGunSuffixes) {
                w.clips.push_back(std::string(family) + "_" + s);
                w.clips.push_back(std::string(family) + "_fire_" + s);
            }
        out.push_back(w);
    }
    const char* kinds[] = {"chef",   "dama",       "boy",    "girl",   "dog",        "boy_max",
                           "police", "police_max", "worker", "zombie", "zombie_max", "worker_max",
                           "boss01", "boss2",      "zhizhu", "boss03"};
    // The index doubles as the enemy's identity in the branches below, so the order of kinds
    // matters: 12 is boss01, 13 boss2, 14 zhizhu and 15 boss03. Inserting a name earlier shifts
    // those cases, and the bound of 16 must match the array's length.
    for (int kind = 0; kind < 16; ++kind) {
        Wanted w{std::string(kinds[kind]) + ".dat", "walk_up", {}, {"attack_up", "attack_down"}, true};
        for (const char* c :
             {"walk_up", "walk_down", "attack_up", "attack_down", "hurt_up", "hurt_down", "diappear"})
            w.clips.push_back(c);
        // boss2 (13) is left out on purpose of this test: it needs the single "die" clip like the
        // ordinary enemies, while the other three bosses need one per facing.
        if (kind == 12 || kind == 14 || kind == 15) {
            w.clips.push_back("die_up");
            w.clips.push_back("die_down");
        } else {
            w.clips.push_back("die");
        }
        if (kind == 12) {
            for (const char* side : {"up", "down"}) {
                // A std::string is needed here because "attack_" + side would try to add two
                // pointers. With "up" the list below starts with attack_up_01 and attack_up_02.
                const std::string s = side;
                for (const std::string& c : {"attack_" + s + "_01", "attack_" + s + "_02",
                                             "max_attack_" + s + "_01", "max_attack_" + s + "_02"}) {
                    w.clips.push_back(c);
                    // These clips must be listed as keyed too. keysOnlyThere is set for every
                    // enemy, so a key frame in a clip missing from keyClips fails the test. boss01
                    // ends up with ten keyed clips.
                    w.keyClips.push_back(c);
                }
                for (const std::string& c : {"max_" + s, "max_walk_" + s, "maxback_" + s})
                    w.clips.push_back(c);
            }
        } else if (kind == 13) {
            for (const char* c : {"bianshen_1", "men", "bianshen_2"}) w.clips.push_back(c);
        } else if (kind == 15) {
            for (const char* c :
                 {"paxia_up", "paxia_down", "baochi_up", "baochi_down", "qilai_up", "qilai_down", "fenlie"})
                w.clips.push_back(c);
        }
        out.push_back(w);
    }
    out.push_back({"lianye.dat",
                   "init",
                   {"init", "show", "stand", "attack", "hurt", "die", "diappear"},
                   {"attack"},
                   true});
    out.push_back({"box.dat", "posui", {"posui"}, {}});
    out.push_back({"prop.xml", "bomb_move", {"bomb_move", "bomb_baozha"}, {}});
    return out;
}

TEST_F(PackTest, EveryActorClipIsThereWithModulesBoxesAndKeyFrames) {
    for (const Wanted& w : wanted()) {
        SCOPED_TRACE(w.file);
        // Cuts the last four characters, which fits both ".dat" and ".xml": "prop.xml" becomes
        // "prop.plist". An extension of another length would give a wrong sheet name.
        const std::string sheet = w.file.substr(0, w.file.size() - 4) + ".plist";
        // Cleared for each file, so a "module skipped" line found below comes from this load and
        // not from an earlier one.
        clearLog();
        MigSpriteNode* node = MigSpriteNode::create(w.file, sheet, "anim/", true, w.defaultClip, 0.1f);
        // A failed ASSERT leaves the whole test, so the files after this one go unchecked. It has
        // to be fatal because the next line dereferences the sprite.
        ASSERT_NE(node->getCurrentSprite(), nullptr);
        EXPECT_EQ(node->getCurrentSprite()->getName(), w.defaultClip);
        EXPECT_FALSE(logContains("module skipped")) << logText();
        EXPECT_NE(node->getDrawNode(), nullptr);
        std::set<std::string> names;
        for (int i = 0; i < node->getSpriteCount(); ++i)
            names.insert(node->getSpriteChildByIndex(i)->getName());
        for (const std::string& c : w.clips) {
            SCOPED_TRACE(c);
            // Checked against the collected names first, so a missing clip stops here instead of
            // reaching the lookup and the dereferences below.
            ASSERT_TRUE(names.count(c));
            const MigSprite* clip = node->getSpriteChildByName(c);
            ASSERT_GT(clip->getFrameCount(), 0u);
            EXPECT_GT(clip->getTotalUnits(), 0);
            for (const MigFrame* f : clip->getFrames()) {
                EXPECT_FALSE(f->getModuleSprites().empty());
                EXPECT_GT(f->getRectGreen().size.width, 0.0f);
                EXPECT_GT(f->getRectGreen().size.height, 0.0f);
            }
        }
        for (const std::string& c : w.keyClips) {
            SCOPED_TRACE(c);
            int keys = 0;
            for (const MigFrame* f : node->getSpriteChildByName(c)->getFrames())
                keys += f->getFlag() > 0 ? 1 : 0;
            // Exactly one frame with a flag above zero: a clip with none fails, and so does a clip
            // with two.
            EXPECT_EQ(keys, 1);
        }
        if (w.keysOnlyThere) {
            const std::set<std::string> keyed(w.keyClips.begin(), w.keyClips.end());
            // Walks every clip the file holds, not just those in w.clips, so a key frame in an
            // unlisted clip is caught as well.
            for (int i = 0; i < node->getSpriteCount(); ++i) {
                const MigSprite* clip = node->getSpriteChildByIndex(i);
                if (keyed.count(clip->getName())) continue;
                for (const MigFrame* f : clip->getFrames())
                    EXPECT_LE(f->getFlag(), 0) << clip->getName() << " has a key frame";
            }
        }
    }
}

TEST_F(PackTest, EnemyAttackBoxReachesAHeroWithinTheAttackReach) {
    // An enemy facing up-left (the "_up" clip) hits a hero standing 40 px up-left of it; its body
    // box covers its own feet.
    MigSpriteNode* enemy =
        MigSpriteNode::create("zombie.dat", "zombie.plist", "anim/", true, "walk_up", 0.1f);
    MigSpriteNode* hero =
        MigSpriteNode::create("hero0.dat", "hero0.plist", "anim/", true, "stand_down", 0.1f);
    // Stays null if no frame of attack_up has a positive flag, which the ASSERT below catches
    // before the box is read. With several such frames the last one would be used.
    const MigFrame* key = nullptr;
    for (const MigFrame* f : enemy->getSpriteChildByName("attack_up")->getFrames())
        if (f->getFlag() > 0) key = f;
    ASSERT_NE(key, nullptr);
    engine::Rect heroBody = hero->getCurrentFrame()->getRectGreen();
    // Only the hero's box is moved; the enemy's boxes stay in their own coordinates, as if it
    // stood at the origin. Left is negative x and up is positive y, and 28 on each axis gives a
    // diagonal of about 39.6, the 40 px named above.
    heroBody.origin = heroBody.origin + engine::Vec2(-28.0f, 28.0f);
    EXPECT_TRUE(key->getRectRed().intersectsRect(heroBody));
    EXPECT_TRUE(enemy->getCurrentFrame()->getRectGreen().containsPoint({0.0f, 1.0f}));
}

}  // namespace
}  // namespace animtest
