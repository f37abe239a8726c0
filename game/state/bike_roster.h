#pragma once

// The bike roster's count. Written by tools/level_scenes/make_level_scenes.py from ROSTER
// in tools/level_scenes/bikes.py, which holds each bike's name, price and look (they reach
// the game through the scene data); change the roster there and run the generator.
// The bikes by id:
//   1 经典 Classic, 0 coins
//   2 越野 Dirt, 2000 coins
//   3 咖啡 Cafe, 4000 coins
//   4 巡航 Cruiser, 6000 coins
//   5 跑车 Sport, 9000 coins
//   6 拉力 Rally, 12000 coins
//   7 黄金 Gold, 16000 coins

namespace BikeRoster {
// Bike ids run 1..kCount. Bike 1 is owned from the start; the shop sells the others.
inline constexpr int kCount = 7;
inline constexpr int kFirstForSale = 2;
inline constexpr int kForSale = kCount - kFirstForSale + 1;  // the shop's cells
constexpr bool isBike(int id) { return id >= 1 && id <= kCount; }
}  // namespace BikeRoster
