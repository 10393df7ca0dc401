// Where things are in the song: its channels and its orders by what they
// are for, and the timing every order shares (the composer changes neither
// speed nor tempo).
#pragma once

namespace song {

enum Channel { kDrums, kHats, kCymbal, kBass, kLead, kCounter, kPad, kArpeggio, kChannels };

constexpr int kIntro = 0;
constexpr int kVerses[] = {1, 4};
constexpr int kBuilds[] = {2, 7};
constexpr int kChoruses[] = {3, 5, 8};
constexpr int kBreakdown = 6;
constexpr int kOutro = 9;
constexpr int kOrders = 10;

constexpr int kRowsPerBar = 16;
constexpr double kRowSeconds = 6 * 0.02;  // six ticks of 20 ms at 125 BPM

}  // namespace song
