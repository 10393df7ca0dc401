// Letter outlines of the logo, built on a grid of stroke widths.
#include "letter_shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Proportions, as fractions of the cap height: bold strokes, short bars.
constexpr double kStroke = 0.21;     // vertical stems and bars
constexpr double kChamfer = 0.16;    // cut of outer corners
constexpr double kGap = 0.13;        // space between letters
constexpr double kSlant = 0.2;       // x shift per unit of height upwards

struct Letter {
  double width;  // in cap heights
  std::vector<Shape> shapes;
};

Shape Polygon(Ring ring) { return Shape{{std::move(ring)}}; }

Shape Box(double x0, double y0, double x1, double y1) { return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }

// A diagonal stroke with horizontal ends: its top edge spans x0..x0+w at y0,
// its bottom edge x1..x1+w at y1.
Shape Slant(double x0, double y0, double x1, double y1, double w) {
  return Polygon({{x0, y0}, {x0 + w, y0}, {x1 + w, y1}, {x1, y1}});
}

// A rectangle with its corners cut at 45 degrees; `cuts` picks the corners
// (1 top left, 2 top right, 4 bottom right, 8 bottom left).
Ring ChamferedBox(double x0, double y0, double x1, double y1, double c, int cuts) {
  Ring ring;
  auto corner = [&](int bit, Point at, Point before, Point after) {
    if (cuts & bit) {
      ring.push_back(before);
      ring.push_back(after);
    } else {
      ring.push_back(at);
    }
  };
  corner(1, {x0, y0}, {x0, y0 + c}, {x0 + c, y0});
  corner(2, {x1, y0}, {x1 - c, y0}, {x1, y0 + c});
  corner(4, {x1, y1}, {x1, y1 - c}, {x1 - c, y1});
  corner(8, {x0, y1}, {x0 + c, y1}, {x0, y1 - c});
  return ring;
}

// The letters on a unit cap height, x from 0 to their width.
Letter LetterShapes(char letter) {
  const double s = kStroke;
  const double c = kChamfer;
  // Diagonals are drawn a little wider across so they look as heavy as
  // the stems.
  const double d = s * 1.12;
  switch (letter) {
    case 'V': {
      const double w = 0.74;
      return {w, {Slant(0, 0, (w - d) / 2, 1, d), Slant(w - d, 0, (w - d) / 2, 1, d)}};
    }
    case 'E': {
      const double w = 0.56;
      return {w,
              {Polygon(ChamferedBox(0, 0, w, s, c * 0.6, 1)), Box(0, 0, s, 1),
               Box(0, (1 - s) / 2, w * 0.86, (1 + s) / 2), Polygon(ChamferedBox(0, 1 - s, w, 1, c * 0.6, 8))}};
    }
    case 'L': {
      const double w = 0.54;
      return {w, {Box(0, 0, s, 1), Polygon(ChamferedBox(0, 1 - s, w, 1, c * 0.6, 8))}};
    }
    case 'K': {
      const double w = 0.66;
      return {w,
              {Box(0, 0, s, 1), Slant(w - d, 0, s * 0.55, 0.56, d), Slant(s * 0.9 + 0.12, 0.42, w - d, 1, d)}};
    }
    case 'A': {
      const double w = 0.74;
      const double apex = (w - d) / 2;
      return {w,
              {Slant(apex, 0, 0, 1, d), Slant(apex, 0, w - d, 1, d),
               Box(w * 0.2, 0.62, w * 0.8, 0.62 + s * 0.85)}};
    }
    case 'R': {
      const double w = 0.64;
      const double bowl = 0.58;  // the bowl's lower edge
      Shape bowlShape{{ChamferedBox(0, 0, w, bowl, c, 2 | 4), ChamferedBox(s, s, w - s, bowl - s, c * 0.45, 2 | 4)}};
      return {w, {Box(0, 0, s, 1), bowlShape, Slant(w * 0.36, bowl - s, w - d, 1, d)}};
    }
    case 'I':
      return {s, {Box(0, 0, s, 1)}};
    case 'O': {
      const double w = 0.74;
      return {w, {Shape{{ChamferedBox(0, 0, w, 1, c * 1.3, 15), ChamferedBox(s, s, w - s, 1 - s, c * 0.6, 15)}}}};
    }
    case 'N': {
      const double w = 0.68;
      return {w, {Box(0, 0, s, 1), Box(w - s, 0, w, 1), Slant(0, 0, w - d, 1, d)}};
    }
  }
  return {0, {}};
}

// The distance from p to the segment a-b.
double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool InsideShape(const Shape& shape, Point p) {
  bool inside = false;
  for (const Ring& ring : shape.rings)
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const Point& a = ring[i];
      const Point& b = ring[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  return inside;
}

}  // namespace

std::vector<Shape> WordShapes(double centre, double top, double height) {
  const char word[] = "VELKARION";
  std::vector<Letter> letters;
  double width = 0;
  for (const char* letter = word; *letter; ++letter) {
    letters.push_back(LetterShapes(*letter));
    width += letters.back().width + (letter == word ? 0 : kGap);
  }
  // The slant moves the top right by kSlant; centre the slanted word.
  double x = centre / height - (width + kSlant) / 2;
  std::vector<Shape> shapes;
  for (const Letter& letter : letters) {
    for (Shape shape : letter.shapes) {
      for (Ring& ring : shape.rings)
        for (Point& point : ring)
          point = {(x + point.x + (1 - point.y) * kSlant) * height, top + point.y * height};
      shapes.push_back(std::move(shape));
    }
    x += letter.width + kGap;
  }
  return shapes;
}

bool Inside(const std::vector<Shape>& shapes, double x, double y) {
  return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& shape) { return InsideShape(shape, {x, y}); });
}

double DistanceToOutline(const std::vector<Shape>& shapes, double x, double y) {
  double nearest = INFINITY;
  for (const Shape& shape : shapes)
    for (const Ring& ring : shape.rings)
      for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        nearest = std::min(nearest, SegmentDistance({x, y}, ring[j], ring[i]));
  return nearest;
}
