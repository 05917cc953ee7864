#include "ui/partner_table.h"

#include "res/axis_controls.h"
#include "res/resource_ids.h"

#include <gtest/gtest.h>

#include <limits.h>

#include <vector>

namespace {

// The control that a message about a control concerns: an edit's spinner,
// a spinner's edit, a check box's edit, for each row of the axis table (the
// numbers themselves are held against the built template by
// tests/dialog/dialog_resources_test.cpp).
struct PartnerCase {
  int control;
  int partner;
};

std::vector<PartnerCase> RowCases() {
  std::vector<PartnerCase> cases;
  for (const AxisControlIds& row : kAxisControls) {
    cases.push_back({row.edit, row.spinner});
    cases.push_back({row.spinner, row.edit});
    cases.push_back({row.check, row.edit});
  }
  return cases;
}

bool IsRowId(int id) {
  for (const AxisControlIds& row : kAxisControls) {
    if (id == row.check || id == row.edit || id == row.spinner) return true;
  }
  return false;
}

// None for OK, Cancel, the group box, 0 (what the dialog takes for "no
// partner" and no control of it has), every id from one below the smallest
// row id to one above the largest that is no row id itself (the gaps
// between and around the rows), ids that agree with a row id in their low
// 16 bits only, and the ends of int.
std::vector<int> IdsWithoutPartner() {
  std::vector<int> ids = {0, IDC_MOVE_OK, IDC_MOVE_CANCEL, IDC_POSITION_GROUP, INT_MIN, INT_MAX};
  int lowest = INT_MAX;
  int highest = INT_MIN;
  for (const AxisControlIds& row : kAxisControls) {
    for (int id : {row.check, row.edit, row.spinner}) {
      lowest = id < lowest ? id : lowest;
      highest = id > highest ? id : highest;
      ids.push_back(id + 0x10000);
      ids.push_back(id - 0x10000);
    }
  }
  for (int id = lowest - 1; id <= highest + 1; ++id) {
    if (!IsRowId(id)) ids.push_back(id);
  }
  return ids;
}

TEST(PartnerTableTest, EachControlHasTheControlItsMessagesConcern) {
  for (const PartnerCase& c : RowCases()) {
    EXPECT_EQ(PartnerControlId(c.control), c.partner) << "control " << c.control;
  }
}

TEST(PartnerTableTest, ControlsOutsideTheRowsHaveNone) {
  for (int id : IdsWithoutPartner()) EXPECT_EQ(PartnerControlId(id), kNoPartner) << "control " << id;
}

}  // namespace
