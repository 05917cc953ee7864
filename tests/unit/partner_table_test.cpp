#include "ui/partner_table.h"

#include <gtest/gtest.h>

#include <limits.h>

namespace {

// The control that a message about a control concerns: an edit's spinner,
// a spinner's edit, a check box's edit; none for OK, Cancel, the group box,
// the gaps between and around the row ids, and ids that agree with a row id
// in their low 16 bits only (0 written out: what the dialog takes for "no
// partner" and no control of it has). The ids as the dialog template numbers its
// controls, written out rather than taken from the shared header, so that a
// wrong id there shows here.
struct PartnerCase {
  int control;
  int partner;
};

const PartnerCase kPartnerCases[] = {
    {1001, 1002}, {1002, 1001}, {1010, 1001},  // X: edit, spinner, check box
    {1003, 1004}, {1004, 1003}, {1011, 1003},  // Y
    {1005, 1006}, {1006, 1005}, {1012, 1005},  // Z
    {0, 0}, {1, 0}, {2, 0}, {-1, 0}, {1000, 0}, {1007, 0}, {1008, 0}, {1009, 0}, {1013, 0},
    {1001 + 0x10000, 0}, {1010 - 0x10000, 0}, {INT_MIN, 0}, {INT_MAX, 0},
};

TEST(PartnerTableTest, EachControlHasTheControlItsMessagesConcern) {
  for (const PartnerCase& c : kPartnerCases) {
    EXPECT_EQ(PartnerControlId(c.control), c.partner) << "control " << c.control;
  }
}

}  // namespace
