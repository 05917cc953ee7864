#pragma once

/* Resource and control ids, shared by tarvolin.rc and the code that loads
   and drives the resources. Plain #defines, so that the resource compiler's
   preprocessor reads this file as well as C++ does. */

/* Resources in the module, all in language Japanese. */
#define IDD_MOVE_REQUEST 101    /* the move request dialog template */
#define IDS_SELECT_VERTICES 103 /* warning when no vertex is selected */

/* Controls of the move request dialog. Each axis row has an edit with its
   coordinate, an up-down spinner beside it and a check box that switches the
   axis on. OK and Cancel keep the platform's ids 1 and 2. */
#define IDC_X_EDIT 1001
#define IDC_X_SPINNER 1002
#define IDC_Y_EDIT 1003
#define IDC_Y_SPINNER 1004
#define IDC_Z_EDIT 1005
#define IDC_Z_SPINNER 1006
#define IDC_X_CHECK 1010
#define IDC_Y_CHECK 1011
#define IDC_Z_CHECK 1012
#define IDC_MOVE_OK 1
#define IDC_MOVE_CANCEL 2
#define IDC_POSITION_GROUP (-1) /* the group box is never addressed */
