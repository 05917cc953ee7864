#include "ui/partner_table.h"

#include "res/resource_ids.h"

namespace {

struct PartnerEntry {
  int control;
  int partner;
};

// Edits and spinners point at each other; a check box points at its edit,
// the one control it enables and disables.
constexpr PartnerEntry kPartners[] = {
    {IDC_X_EDIT, IDC_X_SPINNER}, {IDC_X_SPINNER, IDC_X_EDIT}, {IDC_X_CHECK, IDC_X_EDIT},
    {IDC_Y_EDIT, IDC_Y_SPINNER}, {IDC_Y_SPINNER, IDC_Y_EDIT}, {IDC_Y_CHECK, IDC_Y_EDIT},
    {IDC_Z_EDIT, IDC_Z_SPINNER}, {IDC_Z_SPINNER, IDC_Z_EDIT}, {IDC_Z_CHECK, IDC_Z_EDIT},
};

}  // namespace

int PartnerControlId(int controlId) {
  for (const PartnerEntry& entry : kPartners) {
    if (entry.control == controlId) return entry.partner;
  }
  return kNoPartner;
}
