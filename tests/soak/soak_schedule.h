#pragma once

// The soak's commands alternate: every even-numbered command (counting from
// 0) runs on a document whose current object has no selected vertex and
// must show the warning; every odd-numbered one runs on the document with a
// selection and is answered in the dialog with the next DialogAnswer, in
// turn. tests/soak/expected_soak_values.py plays the same schedule in exact
// arithmetic.

struct DialogAnswer {
  const char* typed[3];   // typed into the X, Y and Z edits, in that order
  int stepAxis;           // then the edit whose spinner is stepped (arrow keys), or -1
  int steps;              // arrow presses: positive up, negative down
  const char* shown[3];   // what the three edits must hold after that
  unsigned char axes[3];  // the boxes left ticked when OK is pressed
};

inline bool IsWarningCommand(int command) { return command % 2 == 0; }
