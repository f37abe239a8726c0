// Draws every sound clip of a folder as a picture and prints its levels, so the clips
// can be looked at (and listened to with the eyes) after a change of the synthesis.
//
//   sound_pictures AUDIO_DIR OUTPUT_DIR
//
// For each AUDIO_DIR/NAME.wav it writes OUTPUT_DIR/NAME.png: the waveform on top (min
// and max per pixel column, full scale at the frame, red where a sample is within 1%
// of full scale), below it a spectrogram from 0 Hz at the bottom to half the sample
// rate at the top, 0 to -90 dBFS from bright to dark. Last it prints one table line per
// clip: length, peak and RMS in dBFS, DC offset, and the loop seam (the step from the
// last sample to the first over the RMS of the steps inside the clip; near 1 or below
// means a looping clip joins without a click). Exit 1 when a file cannot be read.

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_levels.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kWaveHeight = 200;
constexpr int kSpectrumHeight = 256;  // one row per FFT bin
constexpr int kFftSize = 2 * kSpectrumHeight;
constexpr double kFloorDb = -90.0;

struct Rgb {
  std::uint8_t r, g, b;
};

class Picture {
 public:
  Picture(int width, int height) : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}
  void set(int x, int y, Rgb c) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
  }
  bool write(const std::filesystem::path& file) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, file.c_str(), 0, pixels_.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
  }

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

// Dark blue through red to pale yellow for 0..1.
Rgb heat(double v) {
  v = std::clamp(v, 0.0, 1.0);
  const auto c = [](double x) { return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255.0)); };
  return {c(v * 1.8 - 0.2), c(v * 1.6 - 0.7), c(v < 0.35 ? 0.15 + v * 1.2 : (v > 0.8 ? (v - 0.8) * 4.0 : 0.3))};
}

void fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> wk = 1.0;
      for (std::size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * wk;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        wk *= w;
      }
    }
  }
}

void drawWaveform(Picture& p, const std::vector<float>& s) {
  const int mid = kWaveHeight / 2;
  for (int x = 0; x < kWidth; ++x) p.set(x, mid, {60, 60, 60});
  if (s.empty()) return;
  for (int x = 0; x < kWidth; ++x) {
    const std::size_t a = s.size() * static_cast<std::size_t>(x) / kWidth;
    const std::size_t b = std::max(a + 1, s.size() * static_cast<std::size_t>(x + 1) / kWidth);
    float lo = 1.0f;
    float hi = -1.0f;
    for (std::size_t i = a; i < b && i < s.size(); ++i) {
      lo = std::min(lo, s[i]);
      hi = std::max(hi, s[i]);
    }
    const bool nearFull = hi >= 0.99f || lo <= -0.99f;
    const int top = mid - static_cast<int>(std::lround(hi * (mid - 1)));
    const int bottom = mid - static_cast<int>(std::lround(lo * (mid - 1)));
    for (int y = top; y <= bottom; ++y) p.set(x, y, nearFull ? Rgb{230, 40, 40} : Rgb{90, 200, 120});
  }
}

void drawSpectrogram(Picture& p, const std::vector<float>& s, int top) {
  std::vector<std::complex<double>> frame(kFftSize);
  // Hann window; its coherent gain (0.5) is taken out so a full-scale sine reads 0 dB.
  std::array<double, kFftSize> window{};
  for (int i = 0; i < kFftSize; ++i)
    window[static_cast<std::size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kFftSize);
  for (int x = 0; x < kWidth; ++x) {
    const auto centre = static_cast<long>(s.size() * static_cast<std::size_t>(x) / kWidth);
    for (int i = 0; i < kFftSize; ++i) {
      const long at = centre - kFftSize / 2 + i;
      const double v = at >= 0 && at < static_cast<long>(s.size()) ? s[static_cast<std::size_t>(at)] : 0.0;
      frame[static_cast<std::size_t>(i)] = v * window[static_cast<std::size_t>(i)];
    }
    fft(frame);
    for (int bin = 0; bin < kSpectrumHeight; ++bin) {
      const double magnitude = std::abs(frame[static_cast<std::size_t>(bin)]) / (kFftSize * 0.25);
      const double db = amplitudeToDb(magnitude);
      p.set(x, top + kSpectrumHeight - 1 - bin, heat((db - kFloorDb) / -kFloorDb));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sound_pictures AUDIO_DIR OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path in = argv[1];
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(in, ec)) {
    if (entry.path().extension() == ".wav") files.push_back(entry.path());
  }
  if (ec || files.empty()) {
    std::fprintf(stderr, "sound_pictures: no .wav files in %s\n", in.string().c_str());
    return 1;
  }
  std::sort(files.begin(), files.end());
  int status = 0;
  std::printf("%-20s %7s %9s %9s %9s %6s\n", "clip", "seconds", "peak dB", "rms dB", "dc", "seam");
  for (const auto& file : files) {
    std::string error;
    const auto clip = AudioClip::loadWav(file, error);
    if (!clip) {
      std::fprintf(stderr, "sound_pictures: %s\n", error.c_str());
      status = 1;
      continue;
    }
    std::vector<float> mono(clip->frames());
    clipToMono(*clip, mono);
    Picture picture(kWidth, kWaveHeight + kSpectrumHeight);
    drawWaveform(picture, mono);
    drawSpectrogram(picture, mono, kWaveHeight);
    const auto png = out / (file.stem().string() + ".png");
    if (!picture.write(png)) {
      std::fprintf(stderr, "sound_pictures: cannot write %s\n", png.string().c_str());
      status = 1;
    }
    const AudioLevel level = measureLevel(mono);
    const LoopSeam seam = measureLoopSeam(*clip);
    std::printf("%-20s %7.3f %9.1f %9.1f %9.5f %6.2f\n", clip->name().c_str(), clip->length(), level.peakDb(),
                level.rmsDb(), level.dc, seam.stepRms > 0.0 ? seam.seamStep / seam.stepRms : 0.0);
  }
  return status;
}
