#pragma once

// What the user asked for in the move request dialog: where the centroid of
// the selected vertices should land, and which axes may move. The dialog
// fills it and the move reads it; it lives with the dialog, which the
// command (move/) includes anyway, so that the arrow runs one way.
struct MoveRequest {
  float targetX;
  float targetY;
  float targetZ;
  unsigned char moveX;  // nonzero: move along X
  unsigned char moveY;
  unsigned char moveZ;
};
