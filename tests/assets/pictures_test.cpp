/*
 * Checks the built-in pictures pixel by pixel against the shapes the windows rely on. Pictures are
 * looked up by name and hold one palette index per pixel, row by row. The faces must differ from
 * one another and stand on grey; the balloon must be a dotted outline with an opening on its left;
 * the frame preview must have a sunken edge at fixed coordinates.
 */
#include "assets/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using assets::FindPicture;
using assets::IndexedPicture;

constexpr int kBlack = 0;
constexpr int kGrey = 8;
constexpr int kWhite = 15;

int At(const IndexedPicture& picture, int x, int y) {
  return picture.pixels[y * picture.width + x];
}

// Throws instead of asserting, because ASSERT macros return without a value and a reference has to
// come back. It also runs in the Balloon fixture's member initialiser, where a missing picture
// then fails the test.
const IndexedPicture& Found(const std::string& name) {
  const IndexedPicture* picture = FindPicture(name);
  if (!picture) throw std::runtime_error("no picture named " + name);
  return *picture;
}

// Two digits, zero-padded: 7 gives "face07", which fits the 8 bytes with its terminator.
std::string FaceName(int number) {
  char name[8];
  std::snprintf(name, sizeof name, "face%02d", number);
  return name;
}

TEST(Pictures, SizesAndLookup) {
  struct Expected {
    const char* name;
    int width, height;
  };
  for (const auto& [name, width, height] : {Expected{"balloon", 356, 144}, Expected{"icon", 32, 32},
                                            Expected{"framepreview", 200, 83}}) {
    const IndexedPicture* picture = FindPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_EQ(picture->name, name);
    EXPECT_EQ(picture->width, width) << name;
    EXPECT_EQ(picture->height, height) << name;
  }
  EXPECT_EQ(FindPicture("face24"), nullptr);
  EXPECT_EQ(FindPicture(""), nullptr);
}

TEST(Faces, TwentyThreeDistinctHeadsOnGrey) {
  std::vector<const IndexedPicture*> faces;
  for (int number = 1; number <= 23; ++number) {
    const IndexedPicture* face = FindPicture(FaceName(number));
    ASSERT_NE(face, nullptr) << FaceName(number);
    // The sizes are fatal checks because the comparison below reads 32 * 32 pixels from each face.
    ASSERT_EQ(face->width, 32);
    ASSERT_EQ(face->height, 32);
    faces.push_back(face);
  }
  // Starting b after a compares each pair once: 23 * 22 / 2 = 253 pairs.
  for (std::size_t a = 0; a < faces.size(); ++a)
    for (std::size_t b = a + 1; b < faces.size(); ++b)
      EXPECT_FALSE(std::equal(faces[a]->pixels, faces[a]->pixels + 32 * 32, faces[b]->pixels))
          << faces[a]->name << " and " << faces[b]->name << " are the same picture";

  // The heads stand on mid-grey: at least two thirds of each border ring is grey.
  for (const IndexedPicture* face : faces) {
    int grey = 0, ring = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (x == 0 || y == 0 || x == 31 || y == 31) {
          ++ring;
          grey += At(*face, x, y) == kGrey;
        }
    // The ring has 4 * 32 - 4 = 124 pixels, so at least 83 must be grey. Multiplying both sides
    // avoids a rounded fraction.
    EXPECT_GE(grey * 3, ring * 2) << face->name << ": only " << grey << " of " << ring
                                  << " border pixels are grey";
  }
}

class Balloon : public ::testing::Test {
 protected:
  const IndexedPicture& balloon = Found("balloon");
  // Coordinates of the outline itself, inclusive. With corners of 13, the straight edges run over
  // x 15..339 and y 15..127.
  static constexpr int kLeft = 2, kTop = 2, kRight = 352, kBottom = 140;
  static constexpr int kCorner = 13;  // the straight edges start this far in
};

TEST_F(Balloon, OnlyBlackOutlineOnGrey) {
  for (int y = 0; y < balloon.height; ++y)
    for (int x = 0; x < balloon.width; ++x) {
      const int pixel = At(balloon, x, y);
      ASSERT_TRUE(pixel == kGrey || pixel == kBlack)
          << "pixel " << pixel << " at " << x << "," << y;
      // Black may lie on the four edge lines or in the corner squares that hold the arcs. The left
      // band takes in columns 0 and 1 as well, since the outline steps out to the picture's edge
      // there.
      const bool on_outline_band = x <= kLeft || x == kRight || y == kTop || y == kBottom ||
                                   ((x < kLeft + kCorner || x > kRight - kCorner) &&
                                    (y < kTop + kCorner || y > kBottom - kCorner));
      if (!on_outline_band) {
        ASSERT_EQ(pixel, kGrey) << "at " << x << "," << y;
      }
    }
  for (int x = 0; x < balloon.width; ++x)
    for (int y : {0, 1, kBottom + 1, balloon.height - 1})
      ASSERT_EQ(At(balloon, x, y), kGrey) << x << "," << y;
  // Rounded: the rectangle's own corners stay grey.
  for (const auto& [x, y] :
       {std::pair{kLeft, kTop}, {kRight, kTop}, {kLeft, kBottom}, {kRight, kBottom}})
    EXPECT_EQ(At(balloon, x, y), kGrey) << x << "," << y;
}

// A dot is black where x + y is even, so (16, 2) is black and (15, 2) grey. Rows 77..82 of the
// left edge are skipped, as the outline is open there.
TEST_F(Balloon, StraightEdgesAreDottedEveryOtherPixel) {
  auto expect_dotted = [&](int x, int y) {
    const int expected = (x + y) % 2 == 0 ? kBlack : kGrey;
    EXPECT_EQ(At(balloon, x, y), expected) << "at " << x << "," << y;
  };
  for (int x = kLeft + kCorner; x <= kRight - kCorner; ++x) {
    expect_dotted(x, kTop);
    expect_dotted(x, kBottom);
  }
  for (int y = kTop + kCorner; y <= kBottom - kCorner; ++y) {
    expect_dotted(kRight, y);
    if (y <= 76 || y >= 83) {
      expect_dotted(kLeft, y);
    }
  }
}

TEST_F(Balloon, CornersAreDottedToo) {
  // No two outline dots touch side by side anywhere, arcs included.
  for (int y = 0; y + 1 < balloon.height; ++y)
    for (int x = 0; x + 1 < balloon.width; ++x)
      if (At(balloon, x, y) == kBlack) {
        // Looking right and down is enough, since a touching pair is found from its left or upper
        // dot. Dots may still meet diagonally, as they do along the arcs.
        EXPECT_NE(At(balloon, x + 1, y), kBlack) << "at " << x << "," << y;
        EXPECT_NE(At(balloon, x, y + 1), kBlack) << "at " << x << "," << y;
      }
}

TEST_F(Balloon, LeftSideOpensTowardsTheFace) {
  for (int y = 77; y <= 82; ++y)
    for (int x = 0; x <= kLeft + 4; ++x)
      EXPECT_EQ(At(balloon, x, y), kGrey) << "at " << x << "," << y;
  // Both ends of the broken outline step two pixels out, to the picture's edge.
  EXPECT_EQ(At(balloon, 0, 76), kBlack);
  EXPECT_EQ(At(balloon, 0, 83), kBlack);
  for (int y = 0; y < balloon.height; ++y)
    if (y != 76 && y != 83) {
      EXPECT_EQ(At(balloon, 0, y), kGrey) << "row " << y;
    }
}

TEST(FramePreview, SunkenRectangleLiesUnderTheDialogFrame) {
  const IndexedPicture& preview = Found("framepreview");
  // The dialog's frame shape covers x 4..196, y 3..78 of the picture.
  constexpr int kLeft = 4, kTop = 3, kRight = 196, kBottom = 78;
  // The light falls from below right: black along the top and left, white along the bottom and
  // right. The + 1 shifts the white runs, so the corners (4, 78) and (196, 3), where a black and a
  // white edge meet, are not checked.
  for (int x = kLeft; x < kRight; ++x) {
    EXPECT_EQ(At(preview, x, kTop), kBlack) << x;
    EXPECT_EQ(At(preview, x + 1, kBottom), kWhite) << x + 1;
  }
  for (int y = kTop; y < kBottom; ++y) {
    EXPECT_EQ(At(preview, kLeft, y), kBlack) << y;
    EXPECT_EQ(At(preview, kRight, y + 1), kWhite) << y + 1;
  }
  // Just outside it lies the ground, so the frame is not drawn wider than it.
  for (const auto& [x, y] :
       {std::pair{kLeft - 1, 40}, {kRight + 1, 40}, {100, kTop - 1}, {100, kBottom + 1}})
    EXPECT_EQ(At(preview, x, y), kGrey) << x << "," << y;
}

}  // namespace
