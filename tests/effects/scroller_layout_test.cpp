// Breaking the scroll text into the ring of lines, with advances the test
// chooses: every character 10 pixels wide unless a case says otherwise, so
// 35 characters reach the large wrap width of 350 exactly.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "assets.h"
#include "effect_in_block.h"
#include "scroller_effect.h"

namespace {

using Advances = std::array<int, 256>;

Advances UniformAdvances(int advance) {
  Advances advances;
  advances.fill(advance);
  return advances;
}

std::string Repeat(char character, int count) { return std::string(static_cast<std::size_t>(count), character); }

struct Sizes {
  int textureSize;
  int fontHeight;
  int wrapWidth;
};
constexpr Sizes kLarge = {512, 16, 350};
constexpr Sizes kSmall = {256, 8, 256};

std::vector<const ScrollLine*> RingOf(const ScrollerEffect& scroller) {
  std::vector<const ScrollLine*> ring;
  const ScrollLine* line = scroller.firstLine;
  for (int n = 0; n < scroller.lineCount; ++n, line = line->next) ring.push_back(line);
  return ring;
}

int SumOfAdvances(const char* text, const Advances& advances) {
  int sum = 0;
  for (const char* p = text; *p; ++p) sum += advances[static_cast<unsigned char>(*p)];
  return sum;
}

// Lays `text` out and checks what holds for every layout: a closed ring of
// at least 20 inactive records entered at firstLine, no CR in any line,
// each width the sum of its characters' advances and below the wrap width,
// and the quad's fixed corners. Returns the lines' texts.
std::vector<std::string> LayOut(const std::string& text, const Advances& advances, Sizes sizes) {
  EffectInBlock<ScrollerEffect> scroller;
  scroller->textureSize = sizes.textureSize;
  scroller->fontHeight = sizes.fontHeight;
  scroller->wrapWidth = sizes.wrapWidth;
  scroller->BuildLineRing(text.c_str(), advances.data());

  EXPECT_GE(scroller->lineCount, 20);
  EXPECT_EQ(scroller->topLine, scroller->firstLine);
  const std::vector<const ScrollLine*> ring = RingOf(*scroller.get());
  EXPECT_EQ(ring.back()->next, scroller->firstLine) << "the ring is closed";

  const float rightU = static_cast<float>(sizes.wrapWidth) / static_cast<float>(sizes.textureSize);
  const float expectedX[4] = {245.0f, 595.0f, 245.0f, 595.0f};
  const float expectedU[4] = {0.0f, rightU, 0.0f, rightU};
  std::vector<std::string> lines;
  for (const ScrollLine* line : ring) {
    lines.emplace_back(line->text);
    EXPECT_EQ(lines.back().find('\r'), std::string::npos) << lines.back();
    EXPECT_EQ(line->width, SumOfAdvances(line->text, advances)) << lines.back();
    EXPECT_LT(line->width, sizes.wrapWidth) << lines.back();
    EXPECT_EQ(line->active, 0);
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(line->vertices[corner].x, expectedX[corner]);
      EXPECT_EQ(line->vertices[corner].z, 0.0f);
      EXPECT_EQ(line->vertices[corner].rhw, 1.0f);
      EXPECT_EQ(line->vertices[corner].u, expectedU[corner]);
    }
  }
  return lines;
}

// The text's lines followed by empty fillers up to 20 records.
std::vector<std::string> WithFillers(std::vector<std::string> lines) {
  while (lines.size() < 20) lines.emplace_back();
  return lines;
}

struct LayoutCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
};

TEST(ScrollerLayout, BreaksTextIntoLinesAtTheLargeWrapWidth) {
  const std::string a17 = Repeat('a', 17);
  const std::string b17 = Repeat('b', 17);
  const std::string a20 = Repeat('a', 20);
  const std::string b20 = Repeat('b', 20);
  const LayoutCase cases[] = {
      {"empty text: one empty line and 19 fillers", "", {""}},
      {"lines without LF at the end", "abc\ndef", {"abc", "def"}},
      {"a final LF ends an empty line", "abc\n", {"abc", ""}},
      {"LF after LF is an empty line", "abc\n\ndef", {"abc", "", "def"}},
      {"CR LF behaves like LF", "abc\r\ndef\r\n", {"abc", "def", ""}},
      {"a line of only CR is empty", "abc\r\n\r\ndef", {"abc", "", "def"}},
      {"CR elsewhere is ignored", "a\rb\r", {"ab"}},
      {"CR has no width", Repeat('a', 34) + "\r\r\r", {Repeat('a', 34)}},
      {"340 pixels fit", Repeat('a', 16) + ' ' + b17, {Repeat('a', 16) + ' ' + b17}},
      {"exactly 350 pixels break at the space", a17 + ' ' + b17, {a17, b17}},
      {"the space that reaches 350 is dropped, the LF then ends an empty line",
       Repeat('a', 34) + " \nb",
       {Repeat('a', 34), "", "b"}},
      {"the last break character before the reaching one is taken", "aaaa bbbb " + Repeat('c', 30),
       {"aaaa bbbb", Repeat('c', 30)}},
      {"only the second of two spaces is removed", a20 + "  " + b20, {a20 + ' ', b20}},
      {"a full stop before the space stays", a20 + ". " + b20, {a20 + '.', b20}},
      {"break at !", a20 + '!' + b20, {a20, b20}},
      {"break at ,", a20 + ',' + b20, {a20, b20}},
      {"break at .", a20 + '.' + b20, {a20, b20}},
      {"break at ;", a20 + ';' + b20, {a20, b20}},
      {"break at ?", a20 + '?' + b20, {a20, b20}},
      {"other punctuation is no break point", a20 + ':' + b20, {a20 + ':' + Repeat('b', 13), Repeat('b', 6)}},
      {"overlong: the character that reaches 350 is lost",
       "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       {"0123456789ABCDEFGHIJKLMNOPQRSTUVWX", "Z"}},
      {"a break character first in the line is no break point",
       std::string(".").append(Repeat('a', 35)),
       {std::string(".").append(Repeat('a', 33)), "a"}},
      {"a line may start with a space, which is then no break point", Repeat('a', 34) + "  " + Repeat('b', 40),
       {Repeat('a', 34), std::string(" ").append(Repeat('b', 33)), Repeat('b', 6)}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LayOut(c.text, UniformAdvances(10), kLarge), WithFillers(c.lines));
  }
}

TEST(ScrollerLayout, OverlongCharacterAloneWiderThanTheWrapWidthIsDropped) {
  Advances advances = UniformAdvances(10);
  advances['W'] = 400;
  // 'W' reaches the width on its own: the line before it is empty, 'W'
  // is lost, and the text goes on after it.
  EXPECT_EQ(LayOut("abW", advances, kLarge), WithFillers({"ab", ""}));
  EXPECT_EQ(LayOut("Wab", advances, kLarge), WithFillers({"", "ab"}));
}

TEST(ScrollerLayout, TwentyOrMoreLinesGetNoFillers) {
  std::string nineteen;
  for (int n = 0; n < 19; ++n) nineteen += "line\n";
  // Nineteen LFs end nineteen lines and start a twentieth, empty one.
  EXPECT_EQ(LayOut(nineteen, UniformAdvances(10), kLarge).size(), 20u);
  EXPECT_EQ(LayOut(nineteen + "more\nlast", UniformAdvances(10), kLarge).size(), 21u);

  std::string text;
  for (int n = 0; n < 25; ++n) text += "line " + std::to_string(n) + "\r\n";
  const std::vector<std::string> lines = LayOut(text, UniformAdvances(10), kLarge);
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[24], "line 24");
  EXPECT_EQ(lines[25], "");
}

TEST(ScrollerLayout, SmallTextureBreaksAt256Pixels) {
  // 25 characters are 250 pixels; the 26th reaches 260 and is dropped.
  EXPECT_EQ(LayOut(Repeat('a', 27), UniformAdvances(10), kSmall), WithFillers({Repeat('a', 25), "a"}));
  EXPECT_EQ(LayOut(Repeat('a', 12) + ' ' + Repeat('b', 20), UniformAdvances(10), kSmall),
            WithFillers({Repeat('a', 12), Repeat('b', 20)}));
}

TEST(ScrollerLayout, EmbeddedTextKeepsEveryCharacterButTheBrokenOnes) {
  // Uneven advances like a proportional font's. Rejoining the lines with
  // the characters the layout consumed must give back the text without CR.
  Advances advances;
  for (int c = 0; c < 256; ++c) advances[c] = 4 + (c * 7) % 9;
  const char* text = reinterpret_cast<const char*>(ScrollText);
  const std::vector<std::string> lines = LayOut(text, advances, kLarge);

  std::string withoutCR;
  for (const char* p = text; *p; ++p)
    if (*p != '\r') withoutCR += *p;
  std::size_t at = 0;
  for (const std::string& line : lines) {
    ASSERT_EQ(withoutCR.compare(at, line.size(), line), 0) << "line \"" << line << "\" at " << at;
    at += line.size();
    if (at == withoutCR.size()) break;
    // The one consumed character: LF, a break character or a dropped one.
    ++at;
  }
  EXPECT_EQ(at, withoutCR.size());
}

}  // namespace
