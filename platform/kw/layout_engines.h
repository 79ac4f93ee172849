// The three layout styles over a layout problem.
#pragma once
#include "layout_problem.h"

class KWCGraph;
class KWHTailor;
class KWSTailor;

// Lays out one connected part by levels, folding wide levels toward aspect (width over
// height). 0, or 2 when the engine failed.
int kwLayoutHierarchical(KWLayoutProblem& problem, const KWPart& part, const KWHTailor& tailor, double aspect);
// Lays out one connected part as a spring model; spacing gives the room kept between nodes.
int kwLayoutSymmetric(KWLayoutProblem& problem, const KWPart& part, const KWSTailor& tailor, double spacing);
// Lays out the whole graph on circles, one per group, and sets the automatic group numbers.
// nodeGap is the room between neighbours on a circle, circleGap between circles.
int kwLayoutCircular(KWLayoutProblem& problem, KWCGraph& view, double nodeGap, double circleGap, double aspect);

// Spacings grow with the largest node when the tailor asks for it.
double kwSpacingMagnification(const KWLayoutProblem& problem, const KWPart& part, int magnifiedSpacing);
