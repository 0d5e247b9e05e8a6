// The samples of a tone: a square wave of `hz` for `ticks` ticks of 1/18.2 s. The length is
// counted in whole 1/32 ticks, at least one, so the shortest tone lasts about 1.7 ms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/platform.hpp"

namespace vortana::gfx {

// Length of the tone in seconds, rounded to whole 1/32 ticks with a minimum of one.
double ToneSeconds(double ticks);

// Mono signed 16-bit samples at `sampleRate`, starting with the high half of a period, at
// most `maxSamples` of them (a longer tone is cut short).
std::vector<std::int16_t> SquareWave(double hz, double ticks, int sampleRate, std::int16_t amplitude,
                                     std::size_t maxSamples);

// The same tone in `timbre` (a square wave as above, a sine, or a pulse high for the first
// quarter of each period), as interleaved stereo frames, left then right: each speaker gets its
// share of `pan` (-1 left only, 0 both in full, 1 right only). At most `maxFrames` frames.
std::vector<std::int16_t> StereoTone(double hz, double ticks, double pan, Timbre timbre, int sampleRate,
                                     std::int16_t amplitude, std::size_t maxFrames);

}  // namespace vortana::gfx
