// Speed of the hot paths, each shown beside the floor of this machine measured in the same run:
// a memset and a memcpy of one framebuffer (224,000 bytes). After the usual console output a
// table gives every figure per operation and its ratio to the memset floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "activity/field_highlight.hpp"
#include "activity/plane.hpp"
#include "activity/product_run.hpp"
#include "gfx/graphics.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "shell/program.hpp"
#include "shell/run_until_stopped.hpp"
#include "shell/screens.hpp"
#include "titlecurve/animation.hpp"

namespace {

using namespace vortana;

// How many operations one benchmark iteration performs (for the per-operation figure).
void PerIteration(benchmark::State& state, double operations) { state.counters["ops"] = operations; }

void Floor_Memset(benchmark::State& state) {
  std::vector<std::uint8_t> buffer(gfx::kScreenPixels);
  int colour = 0;
  for (auto _ : state) {
    std::memset(buffer.data(), ++colour & 15, buffer.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * gfx::kScreenPixels);
}
BENCHMARK(Floor_Memset);

void Floor_Memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> from(gfx::kScreenPixels, 7), to(gfx::kScreenPixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * gfx::kScreenPixels);
}
BENCHMARK(Floor_Memcpy);

// 4,000 pen moves in every direction and colour, about 19,000 characters, staying on screen.
void Draw_LongString(benchmark::State& state) {
  std::string commands;
  for (int i = 0; i < 500; ++i) {
    commands += 'c';
    commands += std::to_string(i % 16);
    commands += " r20 d12 l20 u12 e6 f6 g6 h6 ";
  }
  gfx::HeadlessPlatform platform({});
  gfx::Graphics g(platform);
  for (auto _ : state) {
    g.PlotPoint(300, 170);
    g.Draw(commands);
  }
  PerIteration(state, 1);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * commands.size()));
}
BENCHMARK(Draw_LongString);

// The pen on an empty screen with no border pixel anywhere: every one of the 224,000 pixels.
void Fill_FullScreen(benchmark::State& state) {
  gfx::HeadlessPlatform platform({});
  gfx::Graphics g(platform);
  g.PlotPoint(320, 175, 1);
  bool odd = false;
  for (auto _ : state) {
    g.Draw((odd = !odd) ? "p2,15" : "p1,15");
  }
}
BENCHMARK(Fill_FullScreen);

// The whole activity screen drawn on a cleared screen, as the activity's set-up does.
void DrawActivityScreen_First(benchmark::State& state) {
  const activity::ActivityState values;
  for (auto _ : state) {
    state.PauseTiming();
    auto platform = std::make_unique<gfx::HeadlessPlatform>(std::vector<gfx::ScriptStep>{});
    auto g = std::make_unique<gfx::Graphics>(*platform);
    g->ClearScreen();
    state.ResumeTiming();
    activity::DrawActivityScreen(*g, values);
    benchmark::DoNotOptimize(g->Pixel(100, 100));
  }
}
BENCHMARK(DrawActivityScreen_First);

// Drawn again over itself, as after every run.
void DrawActivityScreen_Later(benchmark::State& state) {
  const activity::ActivityState values;
  gfx::HeadlessPlatform platform({});
  gfx::Graphics g(platform);
  activity::DrawActivityScreen(g, values);
  for (auto _ : state) {
    activity::DrawActivityScreen(g, values);
    benchmark::DoNotOptimize(g.Pixel(100, 100));
  }
}
BENCHMARK(DrawActivityScreen_Later);

// Each of the five fields in turn, on the activity screen.
void HighlightField_OneField(benchmark::State& state) {
  activity::ActivityState values;
  gfx::HeadlessPlatform platform({});
  gfx::Graphics g(platform);
  activity::DrawActivityScreen(g, values);
  constexpr activity::Field kFields[] = {activity::Field::A1, activity::Field::A2, activity::Field::B1,
                                         activity::Field::B2, activity::Field::Colour};
  std::size_t i = 0;
  for (auto _ : state) {
    values.SelectedField = kFields[i++ % 5];
    activity::HighlightField(g, values);
  }
}
BENCHMARK(HighlightField_OneField);

// The rain of points: one iteration is one poll that finds nothing and up to three pixels.
void ProductRun_Iteration(benchmark::State& state) {
  constexpr long long kPolls = 1000000;
  activity::ActivityState values;
  values.A1 = 0;
  values.A2 = 26;
  values.B1 = 0;
  values.B2 = 18;
  gfx::HeadlessPlatform platform({});
  gfx::Graphics g(platform);
  shell::Program program(g);
  program.activity = values;
  activity::DrawActivityScreen(g, values);
  for (auto _ : state) {
    state.PauseTiming();
    platform.Append({{{}, kPolls}, {gfx::kEnterKey, 0}});
    state.ResumeTiming();
    shell::RunProduct(program);
  }
  PerIteration(state, kPolls + 1);
}
BENCHMARK(ProductRun_Iteration)->Unit(benchmark::kMillisecond);

// One frame of the title animation: one poll and the drawing of both curves.
void TitleAnimation_Frame(benchmark::State& state) {
  constexpr long long kFrames = 2000;
  lettering::ColourTables colours;
  for (int i = 1; i <= 15; ++i) colours.ColorMap[static_cast<std::size_t>(i)] = i;
  gfx::HeadlessPlatform platform({});
  gfx::Graphics g(platform);
  shell::DrawTitleScreen(g, colours);
  shell::Program program(g);
  for (auto _ : state) {
    state.PauseTiming();
    platform.Append({{{}, kFrames - 1}, {gfx::kEnterKey, 0}});
    state.ResumeTiming();
    shell::AnimateTitle(program);
  }
  PerIteration(state, kFrames);
}
BENCHMARK(TitleAnimation_Frame)->Unit(benchmark::kMillisecond);

// The headless program from nothing to its first keyboard poll: the platform, the screen, the
// start-up, the title picture and the first animation frame.
void Program_StartToFirstPoll(benchmark::State& state) {
  for (auto _ : state) {
    gfx::HeadlessPlatform platform({});
    gfx::Graphics g(platform);
    g.FixSeed(1);
    shell::Program program(g);
    shell::RunUntilStopped(program);  // the empty script stops it at its first poll
    benchmark::DoNotOptimize(g.Polls());
  }
}
BENCHMARK(Program_StartToFirstPoll)->Unit(benchmark::kMicrosecond);

// Prints the usual report, then every benchmark per operation beside the memset floor.
class FloorReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      if (const auto ops = run.counters.find("ops"); ops != run.counters.end() && ops->second.value > 0) {
        seconds /= ops->second.value;
      }
      order_.push_back(run.benchmark_name());
      seconds_[run.benchmark_name()] = seconds;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto floor = seconds_.find("Floor_Memset");
    std::printf("\n| benchmark | per operation | x memset floor |\n|---|---:|---:|\n");
    for (const std::string& name : order_) {
      const double s = seconds_[name];
      const double ratio = floor != seconds_.end() && floor->second > 0 ? s / floor->second : 0;
      std::printf("| %s | %s | %.3g |\n", name.c_str(), Human(s).c_str(), ratio);
    }
  }

 private:
  static std::string Human(double s) {
    char text[64];
    if (s < 1e-6) {
      std::snprintf(text, sizeof text, "%.1f ns", s * 1e9);
    } else if (s < 1e-3) {
      std::snprintf(text, sizeof text, "%.2f us", s * 1e6);
    } else {
      std::snprintf(text, sizeof text, "%.3f ms", s * 1e3);
    }
    return text;
  }
  std::vector<std::string> order_;
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FloorReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
