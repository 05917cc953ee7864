#include "ui/partner_table.h"

#include "res/axis_controls.h"

// Edits and spinners point at each other; a check box points at its edit,
// the one control it enables and disables.
int PartnerControlId(int controlId) {
  for (const AxisControlIds& row : kAxisControls) {
    if (controlId == row.edit) return row.spinner;
    if (controlId == row.spinner) return row.edit;
    if (controlId == row.check) return row.edit;
  }
  return kNoPartner;
}
