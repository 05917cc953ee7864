#pragma once

#include "host/host_handles.h"
#include "ui/move_request.h"

// Number of selected vertices of an object; a negative objectIndex means the
// document's current object. -1 when there is no such object.
int CountSelectedVertices(DocumentHandle document, int objectIndex);

// Moves the document's current object as a rigid whole so that the centroid
// of its selected vertices lands on the request's target on every enabled
// axis. 1 when the object was rewritten, 0 when nothing was done: also when
// the move would make some finite coordinate infinite or NaN, in which case
// no vertex is written.
int MoveObjectToTarget(DocumentHandle document, const MoveRequest& request);

// The float nearest to 1/n, for n >= 1.
float NearestFloatReciprocal(int n);
