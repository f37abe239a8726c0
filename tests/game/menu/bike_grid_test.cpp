/*
 * Takes one shop cell through its outcomes: a bike that is owned, chosen, tried, locked, bought,
 * or too dear. A test builds the menu, puts a bike on show through its cell's ChoseBike and, where
 * it pays, calls Buy on the same cell. Results are read from the static fields of
 * GlobalValuesManager, from the saved keys in the store and from which menu objects are active.
 * Ownership and the chosen bike are set before buildMenu where a test needs them, coins and trial
 * slots after it.
 */
#include "game/menu/bike_grid.h"

#include "tests/game/menu/menu_test_support.h"

namespace {

using G = GlobalValuesManager;

class BikeGridTest : public MenuTest {};

// Either reason is enough to unlock a cell: bike 3 is marked bought, bike 5 is only the chosen
// one.
TEST_F(BikeGridTest, CellsShowOwnedAndChosenBikesUnlocked) {
  markBought(store, 3);
  G::choseBike = 5;  // chosen, whatever the store says
  MenuScreens s = buildMenu();
  for (int id : {3, 5}) {
    EXPECT_FALSE(cellOf(s, id).lockImg->activeSelf()) << id;
    EXPECT_TRUE(cellOf(s, id).unlockImg->activeSelf()) << id;
  }
  for (int id : {2, 4, 6, 7}) EXPECT_TRUE(cellOf(s, id).lockImg->activeSelf()) << id;
}

TEST_F(BikeGridTest, BuyingWithExactlyEnoughCoinsLeavesNoneAndRidesTheBike) {
  MenuScreens s = buildMenu();
  frames(1);
  // kPrices starts at bike 1, so bike 2 costs kPrices[1].
  G::instance->AddCoin(kPrices[1]);
  BikeGrid* grid = cellOf(s, 2).grid;
  grid->ChoseBike();
  grid->Buy();
  EXPECT_EQ(G::coin, 0);
  // The default of -1 makes a missing key fail here, so the spent balance must really have been
  // saved as 0.
  EXPECT_EQ(store.getInt("Coin", -1), 0);
  EXPECT_EQ(store.getInt("UnlockBike2", 0), 1);
  EXPECT_EQ(G::choseBike, 2);
  EXPECT_EQ(store.getInt("ChoseBike", 0), 2);
  EXPECT_TRUE(G::changeBike);
  EXPECT_FALSE(G::isTrySkin);
  EXPECT_FALSE(s.buyBtn->activeSelf());
  EXPECT_FALSE(s.trySkinBtn->activeSelf());
  EXPECT_TRUE(s.starBtn->activeSelf());
  EXPECT_FALSE(cellOf(s, 2).lockImg->activeSelf());
  EXPECT_TRUE(cellOf(s, 2).unlockImg->activeSelf());
  EXPECT_TRUE(log.contains("解锁车辆"));
}

TEST_F(BikeGridTest, BuyingWithTooFewCoinsOpensTheCoinRewardAndChangesNothingElse) {
  MenuScreens s = buildMenu();
  frames(1);
  G::instance->AddCoin(kPrices[1] - 1);
  BikeGrid* grid = cellOf(s, 2).grid;
  grid->ChoseBike();
  // Drops the calls made so far, so the banner counted below can only come from Buy.
  agent->calls.clear();
  grid->Buy();
  EXPECT_EQ(G::coin, kPrices[1] - 1);
  EXPECT_EQ(store.getInt("UnlockBike2", -1), 0);
  EXPECT_EQ(G::choseBike, 1);
  EXPECT_TRUE(s.buyBtn->activeSelf());
  EXPECT_TRUE(s.trySkinBtn->activeSelf());
  EXPECT_TRUE(cellOf(s, 2).lockImg->activeSelf());
  EXPECT_EQ(agent->count("banner 3"), 1);  // the reward panel opened
  EXPECT_FALSE(log.contains("解锁车辆"));
}

TEST_F(BikeGridTest, ChoosingALockedBikeShowsItsPriceAndBothOffersWithoutChoosingIt) {
  MenuScreens s = buildMenu();
  frames(1);
  // Switched on by hand first, so that finding it off below shows ChoseBike hid it.
  s.starBtn->setActive(true);
  cellOf(s, 6).grid->ChoseBike();
  EXPECT_EQ(G::showBike, 6);
  EXPECT_TRUE(G::showUnlockBike);
  EXPECT_FALSE(G::isTrySkin);
  EXPECT_EQ(s.buyTxt->text, std::to_string(kPrices[5]));
  EXPECT_TRUE(s.buyBtn->activeSelf());
  EXPECT_TRUE(s.trySkinBtn->activeSelf());
  EXPECT_FALSE(s.starBtn->activeSelf());  // it would ride another bike than the one on show
  EXPECT_EQ(G::choseBike, 1);
  EXPECT_FALSE(G::changeBike);
}

TEST_F(BikeGridTest, ChoosingAnOwnedBikeRidesItAndEndsATrial) {
  markBought(store, 4);
  MenuScreens s = buildMenu();
  frames(1);
  G::isTrySkin = true;
  G::isTrySkinInMainPanel = true;
  cellOf(s, 4).grid->ChoseBike();
  EXPECT_EQ(G::choseBike, 4);
  EXPECT_EQ(G::showBike, 4);
  EXPECT_FALSE(G::showUnlockBike);
  EXPECT_FALSE(G::isTrySkin);
  EXPECT_FALSE(G::isTrySkinInMainPanel);
  EXPECT_TRUE(s.starBtn->activeSelf());
  EXPECT_FALSE(s.buyBtn->activeSelf());

  // Bike 4 is the chosen one by now and bike 1 was not marked bought here, yet bike 1 can still be
  // ridden.
  cellOf(s, 1).grid->ChoseBike();
  EXPECT_EQ(G::choseBike, 1);
  EXPECT_EQ(G::showBike, 1);
  EXPECT_EQ(store.getInt("ChoseBike", 0), 1);
}

TEST_F(BikeGridTest, ChoosingATriedBikeShowsItForTheTrialWithoutChoosingIt) {
  MenuScreens s = buildMenu();
  frames(1);
  // The id sits in the second slot, so a match on the first slot alone would not pass; 0 is an
  // empty slot.
  G::tryBikes = {0, 7, 0, 0, 0, 0};
  cellOf(s, 7).grid->ChoseBike();
  EXPECT_EQ(G::tryBikeId, 7);
  EXPECT_EQ(G::showBike, 7);
  EXPECT_TRUE(G::showUnlockBike);
  EXPECT_TRUE(G::isTrySkin);
  EXPECT_TRUE(G::isTrySkinInMainPanel);
  EXPECT_EQ(G::choseBike, 1);
  EXPECT_FALSE(s.buyBtn->activeSelf());
  EXPECT_FALSE(s.trySkinBtn->activeSelf());
  EXPECT_TRUE(s.starBtn->activeSelf());
  EXPECT_FALSE(cellOf(s, 7).lockImg->activeSelf());
  EXPECT_TRUE(cellOf(s, 7).unlockImg->activeSelf());
}

TEST_F(BikeGridTest, BuyingATriedBikeOwnsItAndEndsTheTrial) {
  MenuScreens s = buildMenu();
  frames(1);
  G::tryBikes = {3, 0, 0, 0, 0, 0};
  cellOf(s, 3).grid->ChoseBike();
  // Five coins above the price, so the balance left shows that exactly the price was taken.
  G::instance->AddCoin(kPrices[2] + 5);
  cellOf(s, 3).grid->Buy();
  EXPECT_EQ(G::coin, 5);
  EXPECT_EQ(G::choseBike, 3);
  EXPECT_FALSE(G::isTrySkin);
  EXPECT_FALSE(G::isTrySkinInMainPanel);
  EXPECT_TRUE(cellOf(s, 3).grid->owned());
}

}  // namespace
