// The letters of the logo as filled outlines: each letter is a union of
// shapes, each shape one or more closed rings filled by the even-odd rule
// (a ring inside another cuts a hole). Coordinates are pixels of the logo,
// x to the right, y downwards.
#pragma once

#include <vector>

struct Point {
  double x, y;
};

using Ring = std::vector<Point>;

struct Shape {
  std::vector<Ring> rings;
};

// The word VELKARION, set in bold geometric capitals with 45-degree
// chamfers, slanted forwards; the caps run from y `top` to y `top + height`
// and the word is centred on x `centre`.
std::vector<Shape> WordShapes(double centre, double top, double height);

// True when (x, y) lies inside any of the shapes.
bool Inside(const std::vector<Shape>& shapes, double x, double y);

// Distance from (x, y) to the nearest outline edge of any shape; outside
// all shapes this is the distance to the word.
double DistanceToOutline(const std::vector<Shape>& shapes, double x, double y);
