// A large group of the circular layout drawn as its backbone (routers, buses: the nodes
// with more than one edge), each backbone node with its end nodes on small circles around
// it and joined backbone nodes side by side.
#pragma once
#include "layout_problem.h"

class KWCTailor;

// Places group so and sets box around it; false, with nothing moved, when the group has
// fewer than two backbone nodes.
bool kwArrangeBackbone(KWLayoutProblem& problem, const KWPart& group, const KWCTailor& tailor, double nodeGap,
                       KWBox& box);
