// Nodes placed on circles around (0, 0), shared by the circular layout's plain circles
// and the small circles of a group's backbone.
#pragma once
#include "layout_problem.h"

class KWCTailor;

// Spare room on a circle so that integer centres never bring two nodes into contact.
constexpr double KW_CIRCLE_ALLOWANCE = 2.0;

// Ring order: neighbours next to each other (depth-first from the node with most edges),
// or the angles of the present positions when the saved coordinates are to be kept.
KWPart kwRingOrder(const KWLayoutProblem& problem, KWPart ring, bool savedCoordinates);
// Places ring on a circle around (0, 0), hub (when not negative) at the centre, and
// returns the circle's reach.
double kwPlaceRing(KWLayoutProblem& problem, int hub, KWPart ring, const KWCTailor& tailor, double nodeGap);
// Places the end nodes hanging from hub around it: on one circle, or on two where that
// takes less room, the outer one's nodes between the inner one's so that the edges to
// them pass between. Returns the reach.
double kwPlaceAroundHub(KWLayoutProblem& problem, int hub, KWPart ring, const KWCTailor& tailor, double nodeGap);
