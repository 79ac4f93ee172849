// KWDigraph::layout: the style's engine over each part, then the steps every style shares.
#include <cmath>
#include <random>

#include "kw/kwdigraph.h"
#include "layout_engines.h"

namespace {

// The highest seed itself can be drawn, hence the modulus one larger below.
constexpr int KW_HIGHEST_RANDOM_SEED = 100;

// Separate parts are placed by the intermediate graph's hierarchical settings.
KWPackingSettings partPlacement(KWDigraph& graph, double aspect) {
    // Without an intermediate graph, this graph's own hierarchical settings apply.
    KWDigraph* intermediate = graph.pDisconnectedIntermediateDigraph();
    const KWHTailor& tailor = *(intermediate ? intermediate : &graph)->pHGraph()->pHTailor();
    return {static_cast<double>(tailor.hnodeSpacing()), static_cast<double>(tailor.hlevelSpacing()),
            tailor.hlevelJustification(), aspect};
}

// A target of 300 by 200 gives 1.5; an empty one counts as square.
double targetAspect(KWTransform& transform) {
    const KWRect& target = *transform.pDeviceRect();
    if (target.width() > 0 && target.height() > 0) return static_cast<double>(target.width()) / target.height();
    return 1.0;
}

}  // namespace

int KWDigraph::layout() {
    if (layoutStyle_ != KW_STYLE_HIERARCHICAL && layoutStyle_ != KW_STYLE_CIRCULAR && layoutStyle_ != KW_STYLE_SYMMETRIC)
        return KW_FAILED;
    KWLayoutProblem problem(*this);
    if (problem.count() > 0) {
        double aspect = targetAspect(aspect_);
        const KWHTailor& spacing = *hierarchical_.pHTailor();
        if (layoutStyle_ == KW_STYLE_CIRCULAR) {
            kwLayoutCircular(problem, circular_, spacing.hnodeSpacing(), circular_.pCTailor()->digraphSpacing(), aspect);
        } else {
            KWSTailor& symmetric = *symmetric_.pSTailor();
            if (layoutStyle_ == KW_STYLE_SYMMETRIC && symmetric.randomize())
                symmetric.randomSeed(static_cast<int>(std::random_device()() % (KW_HIGHEST_RANDOM_SEED + 1)));
            std::vector<KWPart> parts = problem.connectedParts();
            for (const KWPart& part : parts) {
                int result = layoutStyle_ == KW_STYLE_HIERARCHICAL
                                 ? kwLayoutHierarchical(problem, part, spacing, aspect)
                                 : kwLayoutSymmetric(problem, part, symmetric, spacing.hnodeSpacing());
                if (result != KW_OK) return KW_FAILED;
            }
            kwPackParts(problem, parts, partPlacement(*this, aspect));
        }
        // Circles and springs keep their shape: there the target only steers how parts are placed.
        if (layoutStyle_ == KW_STYLE_HIERARCHICAL)
            kwStretchToAspect(problem, static_cast<double>(aspect_.pDeviceRect()->width()),
                              static_cast<double>(aspect_.pDeviceRect()->height()));
        // No engine may leave two nodes on top of each other, whatever its rounding.
        kwSpreadToRemoveOverlaps(problem, problem.allNodes(), 0, 0);
        for (int index = 0; index < problem.count(); ++index) {
            auto slot = static_cast<std::size_t>(index);
            KWNode* node = problem.nodes[slot];
            node->resizeWithoutOcclude(std::lround(problem.width[slot]), std::lround(problem.height[slot]));
            node->moveTo(std::lround(problem.x[slot]), std::lround(problem.y[slot]));
        }
    }
    positionPads();
    if (pTailor()->occlude()) occlude();
    updateBounds(1);
    resizeFrameBoundingRect();
    needsRecalculation_ = 0;
    return KW_OK;
}
