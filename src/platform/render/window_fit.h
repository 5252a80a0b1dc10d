#pragma once

namespace platform {

// A window of `width` x `height` shrunk, keeping its shape, until it fits in `maxWidth` x `maxHeight` (the
// screen's usable area): a window saved on a larger screen would otherwise open with its title bar and most
// of the game off this one. A window that fits, or an unknown area (0 x 0), is left as it is.
void FitWindowWithin(int& width, int& height, int maxWidth, int maxHeight);

}  // namespace platform
