// Capture-to-file benchmark: grabs the entire screen and writes it as a .bmp, as the
// "Capture Entire Screen" button does, without the window around it.
//
//   bench_capture_to_file --runs N --out DIR   N timed grab+save rounds into DIR (each file
//                                              deleted after its round), then the save's
//                                              peak memory; prints medians and minimums
//   bench_capture_to_file --once --out FILE    one grab+save, for timing the whole process
//   bench_capture_to_file --once --floor --out FILE   the same as the floor does it
//
// Each timed round of ours is paired with a round of the floor (floor.h), so that both meet
// the same load on the machine; the floor writes a bitmap file, so its figures stand beside
// ours for bitmaps only.
//
// --png writes PNG files as the program does with "Save as PNG"; --filter F (0-4 one filter,
// 5 the best row by row) and --threads T (cores to use) try other settings of our encoder,
// --wic the system's own encoder instead, for comparison.
#include <windows.h>
#include <ole2.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "capture/modKestrand.h"
#include "floor.h"
#include "picture/savepicture.h"
#include "picture/savepng.h"
#include "timing.h"
#include "wic_png.h"

namespace {

using bench::Median;
using bench::Now;

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

// What the rounds write.
enum class Format { Bitmap, Png, WicPng };
Format g_format = Format::Bitmap;
picture::PngSettings g_png;
const char* Extension(Format format = g_format) { return format == Format::Bitmap ? ".bmp" : ".png"; }

picture::SaveResult Save(const picture::Picture& picture, const std::string& path, Format format = g_format) {
  switch (format) {
    case Format::Png:
      return picture::SavePng(picture, path, g_png);
    case Format::WicPng: {
      picture::SaveResult result;
      result.ok = bench::SaveWicPng(picture, path);
      if (!result.ok) result.reason = "the imaging component failed";
      return result;
    }
    default:
      return picture::SavePicture(picture, path);
  }
}

// Grabs and saves once; false (with the reason printed) when either fails.
bool CaptureToFile(const std::string& path, double* grabMs = nullptr, double* saveMs = nullptr,
                   Format format = g_format) {
  double start = Now();
  picture::Picture picture = modKestrand::GrabEntireScreen();
  double grabbed = Now();
  picture::SaveResult saved = Save(picture, path, format);
  double done = Now();
  if (!saved.ok) {
    std::fprintf(stderr, "saving %s failed: %s\n", path.c_str(), saved.reason.c_str());
    return false;
  }
  if (grabMs) *grabMs = grabbed - start;
  if (saveMs) *saveMs = done - grabbed;
  return true;
}

PROCESS_MEMORY_COUNTERS_EX Memory() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  ::GetProcessMemoryInfo(::GetCurrentProcess(),
                         reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return counters;
}

struct SaveMemory {
  SIZE_T bitmapBytes = 0;  // width * height * bytes per pixel of the grabbed bitmap
  SIZE_T peakBeyond = 0;   // the most private memory the save held above its starting level
  bool ok = false;
};

// Private memory is read as PagefileUsage: the same figure as PrivateUsage on Windows, and
// the one Wine fills in (Wine 8 leaves PrivateUsage at 0 and reports the current level as the
// peak). The peak counter never goes down, and the grab may already have set it higher than
// the save will reach (a second whole-screen copy in flight), so a thread also samples the
// level while the save runs; the counter counts only when the save raised it.
SaveMemory MeasureSave(const std::string& path) {
  SaveMemory result;
  picture::Picture picture = modKestrand::GrabEntireScreen();
  BITMAP info{};
  ::GetObjectA(picture.Bitmap(), sizeof info, &info);
  result.bitmapBytes = static_cast<SIZE_T>(info.bmWidth) * static_cast<SIZE_T>(info.bmHeight) *
                       static_cast<SIZE_T>(info.bmBitsPixel / 8);

  std::atomic<bool> sampling{false}, saving{true};
  std::atomic<SIZE_T> sampledPeak{0};
  std::thread sampler([&] {
    sampling.store(true);
    while (saving.load()) sampledPeak.store(std::max(sampledPeak.load(), Memory().PagefileUsage));
  });
  // The level with the sampler running, so that its own stack is not counted as the save's.
  while (!sampling.load()) ::Sleep(0);
  PROCESS_MEMORY_COUNTERS_EX before = Memory();
  result.ok = Save(picture, path).ok;
  saving.store(false);
  sampler.join();
  PROCESS_MEMORY_COUNTERS_EX after = Memory();

  SIZE_T peak = std::max(sampledPeak.load(), after.PagefileUsage);
  if (after.PeakPagefileUsage > before.PeakPagefileUsage) peak = std::max(peak, after.PeakPagefileUsage);
  result.peakBeyond = peak > before.PagefileUsage ? peak - before.PagefileUsage : 0;
  return result;
}

unsigned long long FileBytes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Rounds of the floor, each file deleted after its round.
struct FloorRounds {
  std::vector<double> totals, grabs, writes, flushes;
  bool Round(const std::string& path) {
    bench::FloorTimes times;
    bool ok = bench::FloorCaptureToFile(path, times);
    ::DeleteFileA(path.c_str());
    if (!ok) {
      std::fprintf(stderr, "the floor's round into %s failed\n", path.c_str());
      return false;
    }
    totals.push_back(times.Total());
    grabs.push_back(times.grab);
    writes.push_back(times.write);
    flushes.push_back(times.flush);
    return true;
  }
};

int Runs(int runs, const std::string& folder) {
  // One untimed round of each first: the first grab and save pay for loading and setting up
  // what every later one reuses.
  std::string warmUp = folder + "\\bench_warm_up" + std::string(Extension());
  if (!CaptureToFile(warmUp)) return 1;
  ::DeleteFileA(warmUp.c_str());
  if (!FloorRounds().Round(warmUp)) return 1;

  std::vector<double> totals, grabs, saves, bitmaps;
  unsigned long long fileBytes = 0, bitmapBytes = 0;
  FloorRounds floor;
  // Writing PNG, each round is paired with our own bitmap's round too, before it in every
  // other round.
  const bool besideBitmap = g_format != Format::Bitmap;
  auto bitmapRound = [&](int i) {
    std::string bitmapPath = folder + "\\bench_bitmap_" + std::to_string(i) + ".bmp";
    double grabMs = 0, saveMs = 0;
    if (!CaptureToFile(bitmapPath, &grabMs, &saveMs, Format::Bitmap)) return false;
    if (i == 0) bitmapBytes = FileBytes(bitmapPath);
    ::DeleteFileA(bitmapPath.c_str());
    bitmaps.push_back(grabMs + saveMs);
    return true;
  };
  for (int i = 0; i < runs; ++i) {
    std::string path = folder + "\\bench_" + std::to_string(i) + Extension();
    // The floor goes first in every other round: neither gains from the other's file.
    std::string floorPath = folder + "\\bench_floor_" + std::to_string(i) + ".bmp";
    if (i % 2 == 0 && !floor.Round(floorPath)) return 1;
    if (besideBitmap && i % 2 == 1 && !bitmapRound(i)) return 1;
    double grabMs = 0, saveMs = 0;
    if (!CaptureToFile(path, &grabMs, &saveMs)) return 1;
    if (i % 2 == 1 && !floor.Round(floorPath)) return 1;
    if (besideBitmap && i % 2 == 0 && !bitmapRound(i)) return 1;
    if (i == 0) fileBytes = FileBytes(path);
    ::DeleteFileA(path.c_str());  // after the clock stopped: not part of the round
    grabs.push_back(grabMs);
    saves.push_back(saveMs);
    totals.push_back(grabMs + saveMs);
  }
  std::vector<double> conversions;
  for (int i = 0; i < runs; ++i) conversions.push_back(bench::ConversionMs(modKestrand::GrabEntireScreen()));

  std::string memoryPath = folder + "\\bench_memory" + Extension();
  SaveMemory memory = MeasureSave(memoryPath);
  ::DeleteFileA(memoryPath.c_str());
  if (!memory.ok) {
    std::fprintf(stderr, "saving %s failed\n", memoryPath.c_str());
    return 1;
  }

  std::printf("screen:          %d x %d\n", ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
  std::printf("runs:            %d\n", runs);
  auto line = [](const char* what, const std::vector<double>& ms) {
    std::printf("%-16s median %8.2f ms   min %8.2f ms\n", what,
                Median(ms), *std::min_element(ms.begin(), ms.end()));
  };
  line("grab+save:", totals);
  line("  grab:", grabs);
  line("  save:", saves);
  std::printf("file:            %10llu bytes\n", fileBytes);
  line("  conversion:", conversions);
  line("floor:", floor.totals);
  line("  grab:", floor.grabs);
  line("  write:", floor.writes);
  line("  flush:", floor.flushes);
  // Each round over the floor's round paired with it: both met the same load.
  std::vector<double> paired;
  for (size_t i = 0; i < totals.size(); ++i) paired.push_back(totals[i] / floor.totals[i]);
  std::printf("ours / floor:    %8.2f (medians)   %8.2f (median of the paired rounds)\n",
              Median(totals) / Median(floor.totals), Median(paired));
  if (besideBitmap) {
    std::vector<double> overBitmap;
    for (size_t i = 0; i < totals.size(); ++i) overBitmap.push_back(totals[i] / bitmaps[i]);
    line("bitmap grab+save:", bitmaps);
    std::printf("bitmap file:     %10llu bytes\n", bitmapBytes);
    std::printf("ours / bitmap:   %8.2f (medians)   %8.2f (median of the paired rounds)\n",
                Median(totals) / Median(bitmaps), Median(overBitmap));
  }
  std::printf("bitmap:          %10lu bytes (%.2f MiB)\n", static_cast<unsigned long>(memory.bitmapBytes),
              MiB(static_cast<double>(memory.bitmapBytes)));
  std::printf("save peak extra: %10lu bytes (%.2f MiB) above the level before the save\n",
              static_cast<unsigned long>(memory.peakBeyond), MiB(static_cast<double>(memory.peakBeyond)));
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_capture_to_file --runs N --out FOLDER [--png [--filter F] [--threads T] | --wic]\n"
               "       bench_capture_to_file --once [--floor] --out FILE [--png ... | --wic]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures are OLE picture objects.
  if (FAILED(::OleInitialize(nullptr))) {
    std::fprintf(stderr, "OleInitialize failed\n");
    return 1;
  }
  int runs = 0;
  bool once = false, floor = false;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
      runs = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--once")) {
      once = true;
    } else if (!std::strcmp(argv[i], "--png")) {
      g_format = Format::Png;
    } else if (!std::strcmp(argv[i], "--wic")) {
      g_format = Format::WicPng;
    } else if (!std::strcmp(argv[i], "--threads") && i + 1 < argc) {
      g_png.threads = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--filter") && i + 1 < argc) {
      g_png.filter = static_cast<picture::PngFilter>(std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--floor")) {
      floor = true;
    } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else {
      return Usage();
    }
  }
  if (out.empty() || once == (runs > 0) || (floor && !once)) return Usage();

  bench::FloorTimes floorTimes;
  int status = floor ? (bench::FloorCaptureToFile(out, floorTimes) ? 0 : 1)
               : once ? (CaptureToFile(out) ? 0 : 1)
                      : Runs(runs, out);
  ::OleUninitialize();
  return status;
}
