// The samples of a tone: a square wave of `hz` for `ticks` ticks of 1/18.2 s. The length is
// counted in whole 1/32 ticks, at least one, so the shortest tone lasts about 1.7 ms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vortana::gfx {

// Length of the tone in seconds, rounded to whole 1/32 ticks with a minimum of one.
double ToneSeconds(double ticks);

// Mono signed 16-bit samples at `sampleRate`, starting with the high half of a period, at
// most `maxSamples` of them (a longer tone is cut short).
std::vector<std::int16_t> SquareWave(double hz, double ticks, int sampleRate, std::int16_t amplitude,
                                     std::size_t maxSamples);

}  // namespace vortana::gfx
