// The character tab: choosing a hero, and buying the second one for gems.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "ui/GeneralDialog.h"

namespace shoptest {
namespace {

// Opens the hub's character tab, presses the hero buttons and compares the two hero states, the
// button faces, the gems and the save. A state of 0 means not owned, 1 owned and 2 chosen.
// Pressing the second hero while it isn't owned opens a dialog whose left button pays 100 gems or
// brings up an offer, while pressing an owned hero chooses it at once. A purchase is written to
// the file, but a choice stays in memory until something else saves. `showHeroes` has to run
// before the other helpers are used, because it sets the hub they look at.
class HeroesTest : public ShopWorldTest {
protected:
    // The hub with the character tab shown, pressed as a player does.
    UIChoosePlayer* showHeroes() {
        m_hub = showHub();
        if (!m_hub) return nullptr;
        press(m_hub->getCharacterTab());
        UIChoosePlayer* heroes = m_hub->getm_pChoosePlayer();
        // Shows that the tab press really put the panel on the hub and that it didn't just exist
        // beforehand.
        EXPECT_EQ(heroes->getParent(), m_hub);
        return heroes;
    }
    // Null both when nothing has the tag and when the node isn't a `GeneralDialog`. The hub must
    // be set by then.
    GeneralDialog* buyDialog() const { return dynamic_cast<GeneralDialog*>(m_hub->getChildByTag(999)); }
    std::pair<int, int> heroStates() const {
        return {m_state->m_nFirstHeroState, m_state->m_nSecondHeroState};
    }
    // In these tests `an_ycz.png` is the face of the chosen hero, `an_cz.png` of one that is owned
    // but not chosen, and `an_js.png` of one still to be bought.
    std::pair<std::string, std::string> faces(UIChoosePlayer* heroes) const {
        return {heroes->getFirstButton()->getFace()->getFrameName(),
                heroes->getSecondButton()->getFace()->getFrameName()};
    }

    UIStoreLayer* m_hub = nullptr;
};

struct BuyCase {
    const char* name;
    int32_t gems;
    bool bought;
};

TEST_F(HeroesTest, TheSecondHeroCostsAHundredGemsAndIsNotChosenWhenBought) {
    // 100 is the exact price and 99 just misses it, which pins down the comparison. 250 has to
    // leave 150, so the price is subtracted and the gems aren't simply emptied.
    const BuyCase cases[] = {{"exactly 100", 100, true}, {"99", 99, false}, {"more", 250, true}};
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one world. The first row leaves the second hero owned, so without this
        // reset the next press would choose it and open no dialog.
        m_state->m_nFirstHeroState = 2;
        m_state->m_nSecondHeroState = 0;
        m_state->setGemsValue(c.gems);
        // Puts the row's start values in the file, so that the refused purchase has something
        // definite to load at the end: 99 gems and state 0.
        GameRecord::SaveGameProgress();
        m_analytics.clear();
        UIChoosePlayer* heroes = showHeroes();
        EXPECT_EQ(faces(heroes), (std::pair<std::string, std::string>{"an_ycz.png", "an_js.png"}));
        press(heroes->getSecondButton());
        // The event is recorded when the button is pressed, before any payment, so the row with 99
        // gems expects it too.
        EXPECT_EQ(m_analytics, std::vector<std::string>{"Buy Character/Karen"});
        GeneralDialog* dialog = buyDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getZOrder(), 100);
        tick(30);
        press(dialog->getLeftButton());
        // The dialog closes even when the gems are short, unlike the gun cards' buy dialog, which
        // stays open under its offer.
        EXPECT_EQ(m_hub->getChildByTag(999), nullptr);
        const auto offers = childrenOf<towcoms>(m_hub);
        if (c.bought) {
            EXPECT_EQ(heroStates(), (std::pair<int, int>{2, 1}));
            EXPECT_EQ(m_state->getGemsValue(), c.gems - 100);
            EXPECT_TRUE(offers.empty());
            EXPECT_EQ(faces(heroes), (std::pair<std::string, std::string>{"an_ycz.png", "an_cz.png"}));
        } else {
            EXPECT_EQ(heroStates(), (std::pair<int, int>{2, 0}));
            EXPECT_EQ(m_state->getGemsValue(), c.gems);
            ASSERT_EQ(offers.size(), 1u);
            EXPECT_EQ(offers[0]->getKind(), 5);
            EXPECT_EQ(offers[0]->getZOrder(), 20000);
        }
        // What the file holds.
        m_state->m_nSecondHeroState = 7;
        // Neither 7 nor 12345 can result from any row, so the values checked after loading must
        // come from the file.
        m_state->setGemsValue(12345);
        GameRecord::LoadGameProgress();
        EXPECT_EQ(m_state->m_nSecondHeroState, c.bought ? 1 : 0);
        EXPECT_EQ(m_state->getGemsValue(), c.bought ? c.gems - 100 : c.gems);
    }
}

TEST_F(HeroesTest, NoClosesTheOfferAndChangesNothing) {
    // Enough for the price, so the unchanged gems are due to the answer and not to a lack of
    // money.
    m_state->setGemsValue(500);
    UIChoosePlayer* heroes = showHeroes();
    press(heroes->getSecondButton());
    ASSERT_NE(buyDialog(), nullptr);
    tick(30);
    heroes->onBuyNoPressed(buyDialog());
    EXPECT_EQ(m_hub->getChildByTag(999), nullptr);
    // The test doesn't set the hero states, so it relies on the fixture starting with the first
    // hero chosen and the second not owned.
    EXPECT_EQ(heroStates(), (std::pair<int, int>{2, 0}));
    EXPECT_EQ(m_state->getGemsValue(), 500);
}

struct ChooseCase {
    const char* name;
    std::pair<int, int> before;
    bool first;  // which button
    std::pair<int, int> after;
    std::pair<const char*, const char*> faces;
};

TEST_F(HeroesTest, AnOwnedHeroIsChosenInPlaceOfTheOtherAndTheChosenOneStays) {
    // Each pair lists the first hero, then the second. Choosing one raises it to 2 and lowers the
    // other to 1, so exactly one hero is chosen at any time. The last two rows press the hero
    // already chosen, which must not switch it off.
    const ChooseCase cases[] = {
        {"the first while the second is chosen", {1, 2}, true, {2, 1}, {"an_ycz.png", "an_cz.png"}},
        {"the second while the first is chosen", {2, 1}, false, {1, 2}, {"an_cz.png", "an_ycz.png"}},
        {"the chosen first", {2, 1}, true, {2, 1}, {"an_ycz.png", "an_cz.png"}},
        {"the chosen second", {1, 2}, false, {1, 2}, {"an_cz.png", "an_ycz.png"}},
    };
    for (const ChooseCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_state->m_nFirstHeroState = c.before.first;
        m_state->m_nSecondHeroState = c.before.second;
        GameRecord::SaveGameProgress();
        // Read before the hub opens, so a save made while opening the tab would be noticed as well
        // as one made by the choice.
        const std::vector<uint8_t> saved = saveBytes();
        UIChoosePlayer* heroes = showHeroes();
        press(c.first ? heroes->getFirstButton() : heroes->getSecondButton());
        EXPECT_EQ(heroStates(), c.after);
        EXPECT_EQ(faces(heroes), (std::pair<std::string, std::string>{c.faces.first, c.faces.second}));
        // Both heroes are owned in every row, so no press may lead to the buy dialog.
        EXPECT_EQ(m_hub->getChildByTag(999), nullptr);
        EXPECT_EQ(saveBytes(), saved) << "the choice waits for the next save";
    }
}

}  // namespace
}  // namespace shoptest
