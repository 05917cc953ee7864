#include "ui/partner_table.h"

#include <gtest/gtest.h>

#include <limits.h>

namespace {

// The ids as the dialog template numbers its controls, written out rather
// than taken from the shared header, so that a wrong id there shows here.
struct PartnerCase {
  int control;
  int partner;
};

const PartnerCase kAxisRowPartners[] = {
    {1001, 1002}, {1002, 1001}, {1010, 1001},  // X: edit, spinner, check box
    {1003, 1004}, {1004, 1003}, {1011, 1003},  // Y
    {1005, 1006}, {1006, 1005}, {1012, 1005},  // Z
};

TEST(PartnerTableTest, EachAxisRowControlHasItsRowPartner) {
  for (const PartnerCase& c : kAxisRowPartners) {
    EXPECT_EQ(PartnerControlId(c.control), c.partner) << "control " << c.control;
  }
}

// OK, Cancel, the group box, the gaps between and around the row ids, and
// ids that agree with a row id in their low 16 bits only.
const int kControlsWithoutPartner[] = {
    0, 1, 2, -1, 1000, 1007, 1008, 1009, 1013, 1001 + 0x10000, 1010 - 0x10000, INT_MIN, INT_MAX,
};

TEST(PartnerTableTest, OtherIdsHaveNone) {
  for (int id : kControlsWithoutPartner) {
    EXPECT_EQ(PartnerControlId(id), kNoPartner) << "control " << id;
  }
  EXPECT_EQ(kNoPartner, 0);
}

}  // namespace
