/*
 * Splits a text with inline style tags into runs of one style each, stacks the runs into lines
 * inside the text's box and hands them to the renderer. draw drives it: layoutRuns fills runs_,
 * offCanvas drops text whose rows miss the screen, and only then is each run measured, aligned and
 * drawn. The steps share runs_, lineWidths_ and lineHeights_, so their order matters, and their
 * contents hold for one text only. faceHeights_ alone carries results from one text to the next.
 */
#include "engine/render/text_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/render_context.h"
#include "engine/render/ui_draw_context.h"
#include "engine/ui/graphic.h"

namespace {
// Entry 0 of each stack holds the text's own style, which leaves room for seven nested colour or
// size tags.
constexpr int kStyleDepth = 8;

// Accepts plain digits only, with no sign or spaces. Four digits at most keeps the result within
// 9999, so the sum can't overflow.
std::optional<int> parseInt(std::string_view s) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Walks the string once, closing the current run at each newline or recognised tag. "a<b>c</b>"
// gives "a" and a bold "c". Runs are views into text.text, so that string must stay unchanged
// while they are in use. Their line numbers never decrease, which the placing loops rely on.
int TextPainter::layoutRuns(const Text& text, int basePixelSize) {
  const std::string_view s = text.text;
  Color colors[kStyleDepth];
  int sizes[kStyleDepth];
  int colorDepth = 0;
  int sizeDepth = 0;
  int boldDepth = text.bold ? 1 : 0;
  colors[0] = Color::white();
  sizes[0] = basePixelSize;
  // Sizes in tags are in fontSize units and must grow with the placed text: with fontSize 20 drawn
  // at 40 pixels, "size=30" becomes 60.
  const float sizeScale =
      text.fontSize > 0 ? static_cast<float>(basePixelSize) / static_cast<float>(text.fontSize) : 1.0f;
  int count = 0;
  int line = 0;
  std::size_t runStart = 0;
  auto emit = [&](std::size_t end) {
    // Empty stretches, as between two adjacent tags, use up no run; text past kMaxRuns is dropped.
    if (end > runStart && count < kMaxRuns) {
      TextRun& run = runs_[static_cast<std::size_t>(count++)];
      run.text = s.substr(runStart, end - runStart);
      run.color = colors[colorDepth];
      run.bold = boldDepth > 0;
      run.pixelSize = sizes[sizeDepth];
      run.line = line;
    }
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char ch = s[i];
    if (ch == '\n') {
      emit(i);
      // Further newlines stay on the last line, which keeps run.line a valid index into the
      // per-line arrays.
      line = std::min(line + 1, kMaxLines - 1);
      runStart = ++i;
      continue;
    }
    if (ch == '<' && text.richText) {
      const std::size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        const std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        std::optional<Color> c;
        std::optional<int> n;
        if (tag == "b") {
          emit(i);
          ++boldDepth;
        } else if (tag == "/b") {
          emit(i);
          boldDepth = std::max(boldDepth - 1, 0);
        } else if (tag.starts_with("color=") && (c = Color::fromHex(tag.substr(6)))) {
          emit(i);
          if (colorDepth + 1 < kStyleDepth) colors[++colorDepth] = *c;
        } else if (tag == "/color") {
          emit(i);
          colorDepth = std::max(colorDepth - 1, 0);
        } else if (tag.starts_with("size=") && (n = parseInt(tag.substr(5)))) {
          emit(i);
          if (sizeDepth + 1 < kStyleDepth) {
            sizes[sizeDepth + 1] = std::max(static_cast<int>(std::lround(static_cast<float>(*n) * sizeScale)), 1);
            ++sizeDepth;
          }
        } else if (tag == "/size") {
          emit(i);
          sizeDepth = std::max(sizeDepth - 1, 0);
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          runStart = i;
          continue;
        }
      }
    }
    ++i;
  }
  emit(s.size());
  return count;
}

// Measures a space once per renderer, font, size and weight, then answers from a small table.
int TextPainter::lineHeight(Renderer& renderer, int font, int pixelSize, bool bold) {
  for (const LineHeight& known : faceHeights_) {
    if (known.renderer == &renderer && known.font == font && known.pixelSize == pixelSize && known.bold == bold)
      return known.height;
  }
  // The table is a ring: when it is full, the entry stored longest ago is overwritten.
  LineHeight& slot = faceHeights_[nextFaceHeight_];
  nextFaceHeight_ = (nextFaceHeight_ + 1) % faceHeights_.size();
  slot = {&renderer, font, pixelSize, bold, renderer.measureText(font, pixelSize, bold, " ").height};
  return slot.height;
}

// Needs run.height set for the first `count` runs. Returns the number of lines up to the last one
// holding a run, so trailing newlines add no height.
int TextPainter::stackLines(const Text& text, int count, int basePixels, float& total) {
  lineHeights_.fill(0.0f);
  int lines = 1;
  for (int i = 0; i < count; ++i) {
    const TextRun& run = runs_[static_cast<std::size_t>(i)];
    lines = std::max(lines, run.line + 1);
    lineHeights_[static_cast<std::size_t>(run.line)] =
        std::max(lineHeights_[static_cast<std::size_t>(run.line)], static_cast<float>(run.height));
  }
  total = 0.0f;
  for (int li = 0; li < lines; ++li) {
    // A blank line between others has no run to give it a height, so it takes the base size.
    if (lineHeights_[static_cast<std::size_t>(li)] == 0.0f)
      lineHeights_[static_cast<std::size_t>(li)] = static_cast<float>(basePixels);
    // Spacing counts between lines, not after the last: two lines of 20 with spacing 1.5 total 50.
    total += lineHeights_[static_cast<std::size_t>(li)] * (li + 1 < lines ? text.lineSpacing : 1.0f);
  }
  return lines;
}

// The box has y growing upwards while the renderer's rows grow downwards, hence the subtraction.
// On a 600-high screen, a middle-aligned total of 100 in a box from 300 to 500 has its top at 450,
// which is row 150.
float TextPainter::firstLineRow(const Text& text, const ScreenBox& box, float total, float screenHeight) {
  const int row = static_cast<int>(text.alignment) / 3;  // 0 upper, 1 middle, 2 lower
  const float top = row == 0 ? box.top : row == 1 ? (box.top + box.bottom) * 0.5f + total * 0.5f : box.bottom + total;
  return screenHeight - top;
}

bool TextPainter::offCanvas(Renderer& renderer, int font, const Text& text, const ScreenBox& box, int count,
                            int basePixels) {
  // Lines are placed by their heights alone, and a line's height is its fonts' line
  // height, the same for every string of a face (a space asks for it cheaply): so the
  // rows the text can reach are known before any run is measured. Glyphs are held
  // within a line's top and twice its pixel size below, as the renderer's text boxes.
  for (int i = 0; i < count; ++i) {
    TextRun& run = runs_[static_cast<std::size_t>(i)];
    run.height = lineHeight(renderer, font, run.pixelSize, run.bold);
  }
  float total = 0.0f;
  const int lines = stackLines(text, count, basePixels, total);
  const float screenH = static_cast<float>(renderer.height());
  float y = firstLineRow(text, box, total, screenH);
  float lowest = y;
  float highest = y;
  int runIndex = 0;
  for (int li = 0; li < lines; ++li) {
    const float height = lineHeights_[static_cast<std::size_t>(li)];
    for (; runIndex < count && runs_[static_cast<std::size_t>(runIndex)].line == li; ++runIndex) {
      const TextRun& run = runs_[static_cast<std::size_t>(runIndex)];
      const float runY = y + (height - static_cast<float>(run.height));
      const float reach = static_cast<float>(std::max(run.height, 2 * run.pixelSize));
      lowest = std::min(lowest, runY);
      highest = std::max(highest, runY + reach);
    }
    y += height * text.lineSpacing;
  }
  constexpr float kSpare = 8.0f;
  // Only rows are tested, so text off to the left or right still goes on to be measured and drawn.
  return !(highest + kSpare > 0.0f && lowest - kSpare < screenH);
}

void TextPainter::draw(RenderContext& context, const Text& text) {
  const RectTransform* rt = text.rectTransform();
  if (rt == nullptr || text.text.empty()) return;
  Renderer& renderer = context.renderer();
  const int font = renderer.fontId(text.font);
  if (font < 0) return;
  const Graphic::Placement& placed = text.placement(*rt);
  const float unit = std::fabs(placed.scale.y);
  const int basePixels = std::max(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * unit)), 1);
  const int count = layoutRuns(text, basePixels);
  // Text made up of nothing but tags and newlines ends here.
  if (count == 0) return;
  const ScreenBox box{placed.box[0], placed.box[1], placed.box[2], placed.box[3]};
  if (offCanvas(renderer, font, text, box, count, basePixels)) {
    // The flush a drawn text makes, so the shapes around it batch as they always do.
    context.flush();
    return;
  }
  lineWidths_.fill(0.0f);
  for (int i = 0; i < count; ++i) {
    TextRun& run = runs_[static_cast<std::size_t>(i)];
    // Widths are needed before anything is drawn, since centred and right-aligned lines start from
    // their full width.
    const TextExtent info = renderer.measureText(font, run.pixelSize, run.bold, run.text);
    run.width = info.width;
    run.height = info.height;
    lineWidths_[static_cast<std::size_t>(run.line)] += static_cast<float>(info.width);
  }
  float total = 0.0f;
  const int lines = stackLines(text, count, basePixels, total);
  const float l = box.left;
  const float r = box.right;
  const int column = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  float y = firstLineRow(text, box, total, static_cast<float>(renderer.height()));
  const Color base = text.drawColor();
  // Text goes straight to the renderer, so shapes queued earlier must go out first or they would
  // cover it.
  context.flush();
  int runIndex = 0;
  for (int li = 0; li < lines; ++li) {
    const float width = lineWidths_[static_cast<std::size_t>(li)];
    const float height = lineHeights_[static_cast<std::size_t>(li)];
    float x = column == 0 ? l : column == 1 ? (l + r) * 0.5f - width * 0.5f : r - width;
    for (; runIndex < count && runs_[static_cast<std::size_t>(runIndex)].line == li; ++runIndex) {
      const TextRun& run = runs_[static_cast<std::size_t>(runIndex)];
      // Runs of a smaller size sit on the line's baseline area (bottom aligned).
      const float runY = y + (height - static_cast<float>(run.height));
      // The position is rounded per run while x itself stays unrounded, so rounding errors don't
      // add up along the line. A tag's colour tints the text's own, and white leaves it as it is.
      renderer.drawText(font, run.pixelSize, run.bold, run.text, static_cast<int>(std::lround(x)),
                        static_cast<int>(std::lround(runY)), multiply(base, run.color));
      x += static_cast<float>(run.width);
    }
    y += height * text.lineSpacing;
  }
}
