#pragma once

// The move request dialog's axis rows, X, Y and Z in order: for each, the
// check box that switches the axis on, the edit with its coordinate and the
// up-down spinner beside it. The one table of which control belongs to
// which axis, for C++ only (res/tarvolin.rc places the controls by their
// ids).

#include "res/resource_ids.h"

struct AxisControlIds {
  int check;
  int edit;
  int spinner;
};

inline constexpr AxisControlIds kAxisControls[3] = {
    {IDC_X_CHECK, IDC_X_EDIT, IDC_X_SPINNER},
    {IDC_Y_CHECK, IDC_Y_EDIT, IDC_Y_SPINNER},
    {IDC_Z_CHECK, IDC_Z_EDIT, IDC_Z_SPINNER},
};
