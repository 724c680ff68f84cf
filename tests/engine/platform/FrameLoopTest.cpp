// The frame loop driver on a desktop: the frame that returns false is the last one run, and what
// the frames captured by reference is still there when the loop hands back.
#include <gtest/gtest.h>

#include "engine/platform/FrameLoop.h"

namespace {

TEST(FrameLoop, RunsFramesUntilOneReturnsFalseAndThatOneIsTheLast) {
  for (int last : {1, 2, 5}) {
    int ran = 0;
    engine::RunFrameLoop([&] { return ++ran < last; });
    EXPECT_EQ(ran, last);
  }
}

}  // namespace
