#include "hostapp/selection_centroid.h"
#include "tests/support/vertex_bits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SelectionCentroid, IsTheMeanInDoubleOfTheSelectedPointsOnly) {
  // 2^24 + 1 is no float: a sum kept in float would give 8388608 for x.
  // The unselected point would pull every mean if it were counted.
  const std::vector<VertexPoint> points = {Point(16777216.0f, 0.1f, -1.0f), Point(1.0f, 0.2f, 1.0f),
                                           Point(1000.0f, 1000.0f, 1000.0f)};
  const std::vector<unsigned char> selected = {1, 1, 0};
  double mean[3];
  ASSERT_TRUE(MeanOfSelected(points, selected, mean));
  EXPECT_EQ(mean[0], 8388608.5);
  // (double(0.1f) + double(0.2f)) / 2, worked out by hand from the floats'
  // exact values 0x1.99999Ap-4 and 0x1.99999Ap-3.
  EXPECT_EQ(mean[1], 0x1.3333338p-3);
  EXPECT_EQ(mean[2], 0.0);
  EXPECT_EQ(CoordinateTripleText(mean), "(8388608.500000, 0.150000, 0.000000)");
}

TEST(SelectionCentroid, NothingSelectedHasNoCentroid) {
  const std::vector<VertexPoint> points = {Point(1, 2, 3)};
  double mean[3] = {7, 7, 7};
  EXPECT_FALSE(MeanOfSelected(points, std::vector<unsigned char>{0}, mean));
  EXPECT_FALSE(MeanOfSelected(std::vector<VertexPoint>(), std::vector<unsigned char>(), mean));
  EXPECT_EQ(mean[0], 7.0);
}

}  // namespace
