#pragma once

namespace platform {

// Holds the window loop to a frame rate: the player's cap, or about 60 Hz where nothing else paces the loop
// (vsync asked for but refused by the driver, or a minimised window that is never shown). Each frame gets
// a deadline one period after the last one rather than after the frame's own end, so the short and long
// sleeps of a coarse timer even out and the average rate is the cap itself; a frame that ran late starts
// the count again instead of making the next frames hurry to catch up.
class FramePacer {
  public:
    static constexpr double kFallbackRate = 60;  // frames per second where nothing paces the loop

    // Seconds a frame lasts at least: the cap; else the fallback where vsync was refused; 0: no pacing
    // (vsync holds the loop, or the player wants it free). A minimised window is held to the fallback.
    static double Period(int frameRateCap, bool vsyncAsked, bool vsyncOn, bool minimised);

    // How long to wait, at `now`, before the next frame starts; `frameStart` is when the frame that just
    // ended began (seconds on one steady clock).
    double WaitBeforeNextFrame(double frameStart, double now, double period);

  private:
    double deadline_ = 0;  // when the next frame may start; 0: no frame paced yet
    double period_ = 0;
};

}  // namespace platform
