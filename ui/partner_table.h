#pragma once

// Within one axis row of the move request dialog, the control that a
// control's message is about: an edit's spinner, a spinner's edit, a check
// box's edit.

// What PartnerControlId answers for a control outside the axis rows. No
// control of the dialog has id 0.
constexpr int kNoPartner = 0;

// The partner of the control with this id, or kNoPartner.
int PartnerControlId(int controlId);
