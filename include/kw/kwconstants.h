// Result scale, layout styles and the fixed scales of the graph-layout library.
#pragma once

// Results of every library operation that reports one.
constexpr int KW_OK = 0;
constexpr int KW_NOTHING_DONE = 1;
constexpr int KW_FAILED = 2;
constexpr int KW_NO_RESOURCE = 3;
constexpr int KW_BAD_ARGUMENT = 4;

// KWDigraph::layoutStyle values.
constexpr int KW_STYLE_HIERARCHICAL = 0;
constexpr int KW_STYLE_CIRCULAR = 1;
constexpr int KW_STYLE_SYMMETRIC = 2;

// World units are PostScript points: 72 to the inch.
constexpr int KW_WORLD_UNITS_PER_INCH = 72;
constexpr double KW_POINTS_PER_INCH = 72.0;
constexpr double KW_CENTIMETRES_PER_INCH = 2.54;

// KWPSControl::units values.
constexpr int KW_UNITS_INCHES = 0;
constexpr int KW_UNITS_CENTIMETRES = 1;

// The layout never stretches one axis by more than this to meet a target aspect ratio
// or a minimum edge slope, so a degenerate graph cannot blow the drawing up.
constexpr double KW_MAX_AXIS_STRETCH = 8.0;
// Side of a node that has no size of its own, as handed to the layout engines.
constexpr double KW_MIN_ENGINE_NODE_POINTS = 1.0;
