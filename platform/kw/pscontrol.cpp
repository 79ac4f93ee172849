// The writer's settings, the file and page structure, and the page geometry.
#include "kw/kwpscontrol.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <memory>
#include <string>

#include "kw/kwconstants.h"
#include "kw/kwdigraph.h"

namespace {

struct FileClose {
    void operator()(FILE* stream) const { std::fclose(stream); }
};

// Result bits that mean the output is damaged; 1 (an element not drawn) is not one.
constexpr int KW_WRITE_FAILURE_BITS = KW_FAILED | KW_BAD_ARGUMENT;

// Takes an unsigned char because isalnum is undefined for negative values. The # is left out, as
// psName uses it to mark encoded bytes.
bool isPlainNameCharacter(unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; }

}  // namespace

void KWPSColor::vCopyConstructor(const KWObject* source) {
    if (auto colour = dynamic_cast<const KWPSColor*>(source)) memberwiseConstructorShared(*colour);
}

void KWPSColor::memberwiseConstructorShared(const KWPSColor& other) {
    red_ = other.red_;
    green_ = other.green_;
    blue_ = other.blue_;
}

KWPSControl::KWPSControl() = default;
KWPSControl::~KWPSControl() = default;

void KWPSControl::vCopyConstructor(const KWObject* source) {
    if (auto writer = dynamic_cast<const KWPSControl*>(source)) KWPSControl::memberwiseConstructorShared(*writer);
}

// Copies the settings and the transform. The stream, the visible area and the current row and
// column belong to a running write and stay as they are.
void KWPSControl::memberwiseConstructorShared(const KWPSControl& other) {
    if (this == &other) return;
    EPSF_ = other.EPSF_;
    rotate_ = other.rotate_;
    useScaleFactor_ = other.useScaleFactor_;
    scaleFactor_ = other.scaleFactor_;
    numberOfPageColumns_ = other.numberOfPageColumns_;
    numberOfPageRows_ = other.numberOfPageRows_;
    labeledNodes_ = other.labeledNodes_;
    nodeFontSizeWorld_ = other.nodeFontSizeWorld_;
    pageLabelFontSize_ = other.pageLabelFontSize_;
    pageNumberFontSize_ = other.pageNumberFontSize_;
    showPageLabels_ = other.showPageLabels_;
    showGraphBorder_ = other.showGraphBorder_;
    showPageNumbers_ = other.showPageNumbers_;
    showCropMarks_ = other.showCropMarks_;
    fillPages_ = other.fillPages_;
    color_ = other.color_;
    units_ = other.units_;
    shadows_ = other.shadows_;
    drawNodesBeforeEdges_ = other.drawNodesBeforeEdges_;
    showNodeBorders_ = other.showNodeBorders_;
    pageWidth_ = other.pageWidth_;
    pageHeight_ = other.pageHeight_;
    pageBorder_ = other.pageBorder_;
    transform_ = other.transform_;
    nodeColor_ = other.nodeColor_;
    edgeColor_ = other.edgeColor_;
    nodeFont_ = other.nodeFont_;
    pageLabelFont_ = other.pageLabelFont_;
    pageNumberFont_ = other.pageNumberFont_;
    pageLabel1_ = other.pageLabel1_;
    pageLabel2_ = other.pageLabel2_;
    edgeGray_ = other.edgeGray_;
}

int KWPSControl::worldUnitsPerInch() const { return KW_WORLD_UNITS_PER_INCH; }

// Any unit other than centimetres is taken as inches.
double KWPSControl::toPoints(double length) const {
    if (units_ == KW_UNITS_CENTIMETRES) return length / KW_CENTIMETRES_PER_INCH * KW_POINTS_PER_INCH;
    return length * KW_POINTS_PER_INCH;
}

// The drawable width in points, less a border on both sides. A page of 612 by 792 with a border of
// 36 gives 540, or 720 when rotated. A large border can make it zero or negative, which
// setDevicePageInfo rejects.
double KWPSControl::areaWidthPoints() const {
    return toPoints(rotate_ ? pageHeight_ : pageWidth_) - 2 * toPoints(pageBorder_);
}

double KWPSControl::areaHeightPoints() const {
    return toPoints(rotate_ ? pageWidth_ : pageHeight_) - 2 * toPoints(pageBorder_);
}

// Formats in two passes, one to measure and one to write, so text of any length fits. Percent
// signs in the format must be doubled: "%%%%Page" comes out as "%%Page".
int KWPSControl::printFormatted(const char* format, ...) {
    if (!stream_) return KW_BAD_ARGUMENT;
    va_list arguments;
    va_start(arguments, format);
    std::va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy.
    va_copy(copy, arguments);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length from a failed conversion would turn into a huge size, hence the max.
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return std::fwrite(text.data(), 1, text.size(), stream_) == text.size() ? KW_OK : KW_FAILED;
}

// Writes three numbers and a trailing blank in both modes, so callers can append the next operand
// directly. Without colour the weighted grey is repeated: pure red becomes 0.3000 three times, and
// white stays 1 because the weights add up to 1.
int KWPSControl::printColorPS(const KWPSColor& colour) {
    if (!color_) {
        double grey = 0.30 * colour.red() + 0.59 * colour.green() + 0.11 * colour.blue();
        return printFormatted("%.4f %.4f %.4f ", grey, grey, grey);
    }
    return printFormatted("%.4f %.4f %.4f ", colour.red(), colour.green(), colour.blue());
}

// Gives the inside of a PostScript string without the brackets; null gives an empty one.
// Backslashes and brackets get a backslash, so "a(b" becomes "a\(b".
std::string KWPSControl::psStringBody(const char* text) {
    std::string escaped;
    if (!text) return escaped;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at) {
        if (*at == '\\' || *at == '(' || *at == ')') {
            escaped += '\\';
            escaped += static_cast<char>(*at);
        } else if (*at < 0x20 || *at >= 0x7f) {
            char octal[5];
            // Three octal digits are always written, so a digit that follows in the text is not
            // taken as part of the code. Byte e9 becomes \351, and a line feed \012.
            std::snprintf(octal, sizeof octal, "\\%03o", *at);
            escaped += octal;
        } else {
            escaped += static_cast<char>(*at);
        }
    }
    return escaped;
}

// Leaves a name alone if it starts with a letter and has plain characters throughout. Others get
// the prefix x# and a hex code for each remaining byte, so "a b" becomes "x#a#20b" and "1st"
// becomes "x#1st". A plain name holds no #, so the two forms cannot collide. Null and the empty
// string both give "x#".
std::string KWPSControl::psName(const char* text) {
    if (!text) return "x#";
    auto bytes = reinterpret_cast<const unsigned char*>(text);
    bool plain = std::isalpha(bytes[0]);
    for (const unsigned char* at = bytes; plain && *at; ++at) plain = isPlainNameCharacter(*at);
    if (plain) return text;
    std::string encoded = "x#";
    for (const unsigned char* at = bytes; *at; ++at) {
        if (isPlainNameCharacter(*at)) {
            encoded += static_cast<char>(*at);
            continue;
        }
        char hex[4];
        std::snprintf(hex, sizeof hex, "#%02x", *at);
        encoded += hex;
    }
    return encoded;
}

int KWPSControl::printPSString(const char* text) {
    if (!stream_ || !text) return KW_BAD_ARGUMENT;
    std::string escaped = "(" + psStringBody(text) + ")";
    return std::fwrite(escaped.data(), 1, escaped.size(), stream_) == escaped.size() ? KW_OK : KW_FAILED;
}

// Settles the scale, the page grid and the transform, and must run before anything is printed.
// EPSF fits the drawing to one page, a scale factor fixes the size and derives the number of
// pages, and otherwise the given grid fixes the size. The page counts are stored back in the
// writer.
int KWPSControl::setDevicePageInfo(KWDigraph* graph) {
    if (!graph) return KW_BAD_ARGUMENT;
    double areaWidth = areaWidthPoints(), areaHeight = areaHeightPoints();
    // A border that uses up the page ends here, before the graph or the grid is touched.
    if (areaWidth <= 0 || areaHeight <= 0) return KW_FAILED;
    // Moving or resizing nodes sets this flag, so the frame read below would otherwise be out of
    // date.
    if (graph->needsRecalculation()) {
        graph->updateBounds(1);
        graph->resizeFrameBoundingRect();
    }
    const KWRect& world = *graph->pFrameBoundingRect();
    // An empty graph or a single point may have no extent; the minimum of 1 avoids dividing by
    // zero.
    double worldWidth = std::max<double>(world.width(), 1), worldHeight = std::max<double>(world.height(), 1);
    // Points per world unit at natural size.
    double actualSize = KW_POINTS_PER_INCH / worldUnitsPerInch();
    double scale;
    // A drawing fitted to the pages keeps a line's width inside them, so its border shows whole.
    constexpr double KW_FITTED_INSET = 2.0;
    if (EPSF_) {
        numberOfPageColumns_ = numberOfPageRows_ = 1;
        scale = std::min((areaWidth - KW_FITTED_INSET) / worldWidth, (areaHeight - KW_FITTED_INSET) / worldHeight);
    } else if (useScaleFactor_) {
        // The factor is a percentage, so 50 halves the natural size. Values below 1 count as 1.
        scale = std::max(scaleFactor_, 1) / 100.0 * actualSize;
        // The small amount taken off keeps rounding noise from adding a page. With an area 540
        // wide, a drawing of 1080 points takes 2 columns and one of 1081 takes 3.
        numberOfPageColumns_ = std::max(1, static_cast<int>(std::ceil(worldWidth * scale / areaWidth - 1e-9)));
        numberOfPageRows_ = std::max(1, static_cast<int>(std::ceil(worldHeight * scale / areaHeight - 1e-9)));
    } else {
        numberOfPageColumns_ = std::max(numberOfPageColumns_, 1);
        numberOfPageRows_ = std::max(numberOfPageRows_, 1);
        // The smaller ratio wins, so the drawing fits both ways and keeps its proportions. Two
        // columns of 540 leave 1078 points, so a world width of 2156 gives 0.5.
        scale = std::min((numberOfPageColumns_ * areaWidth - KW_FITTED_INSET) / worldWidth,
                         (numberOfPageRows_ * areaHeight - KW_FITTED_INSET) / worldHeight);
        // Unless pages are to be filled, a small drawing is not enlarged beyond its natural size.
        if (!fillPages_) scale = std::min(scale, actualSize);
    }
    *transform_.pWorldRect() = KWRect(world.x(), world.y(), static_cast<long>(worldWidth), static_cast<long>(worldHeight));
    *transform_.pDeviceRect() = KWRect(std::lround(numberOfPageColumns_ * areaWidth / 2),
                                       std::lround(numberOfPageRows_ * areaHeight / 2),
                                       std::lround(worldWidth * scale), std::lround(worldHeight * scale));
    // Both rectangles are given by their centres and must be in place before this call. Two
    // columns of 540 put the device centre at x 540, the middle of the whole grid.
    transform_.finalize();
    return KW_OK;
}

// Writes the document in the order its structure needs: header comments, prolog, setup, pages,
// trailer. Element errors are collected with | and do not stop the run.
int KWPSControl::writePostScriptFile(KWDigraph* graph, const char* path) {
    if (!graph || !path || !*path) return KW_BAD_ARGUMENT;
    // Done before the file is opened, so an impossible page layout leaves an existing file
    // untouched. The header also needs the final page count.
    int pages = setDevicePageInfo(graph);
    if (pages != KW_OK) return pages;
    // The last component is never followed as a link: a planted link cannot redirect the output.
    int descriptor = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) return KW_FAILED;
    std::unique_ptr<FILE, FileClose> stream(fdopen(descriptor, "w"));
    if (!stream) {
        close(descriptor);
        return KW_FAILED;
    }
    // The print methods write through stream_ and refuse to work while it is null.
    stream_ = stream.get();
    int result = prePrintPS(graph);
    result |= printCommentsPS(graph);
    result |= prePrintPSProlog(graph);
    result |= printPrologPS(graph);
    result |= printNodePSProc(graph);
    // printNodePS tests the same flag, so the procedure is present whenever a label calls it.
    if (labeledNodes_) result |= printNodePSLabelProc(graph);
    result |= printEdgePSProc(graph);
    result |= printFormatted("%%%%EndProlog\n");
    result |= printSetupPS(graph);
    result |= writePostScriptPages(graph);
    result |= postPrintPS(graph);
    stream_ = nullptr;
    bool closed = std::fflush(stream.get()) == 0 && !std::ferror(stream.get());
    // fclose stands first in the condition so that it runs even after a failed flush.
    closed = std::fclose(stream.release()) == 0 && closed;
    // A skipped element, bit 1, does not fail the file; write errors and bad arguments do.
    return (result & KW_WRITE_FAILURE_BITS) || !closed ? KW_FAILED : KW_OK;
}

int KWPSControl::prePrintPS(KWDigraph*) { return KW_OK; }

// The first line must begin with %!, and EndComments must come last, since it closes the header.
// The page count is the one setDevicePageInfo settled.
int KWPSControl::printCommentsPS(KWDigraph*) {
    double width = toPoints(pageWidth_), height = toPoints(pageHeight_);
    int result = printFormatted(EPSF_ ? "%%!PS-Adobe-3.0 EPSF-3.0\n" : "%%!PS-Adobe-3.0\n");
    if (pageLabel1_.length() > 0) {
        result |= printFormatted("%%%%Title: ");
        result |= printPSString(pageLabel1_.pString());
        result |= printFormatted("\n");
    }
    result |= printFormatted("%%%%Creator: graph layout library\n");
    // Describes the whole page, not just the drawing, and rounds up so that a fraction of a point
    // is not cut off.
    result |= printFormatted("%%%%BoundingBox: 0 0 %ld %ld\n", std::lround(std::ceil(width)), std::lround(std::ceil(height)));
    result |= printFormatted("%%%%Pages: %d\n", numberOfPages());
    if (!EPSF_) {
        result |= printFormatted("%%%%PageOrder: Ascend\n");
        result |= printFormatted("%%%%Orientation: %s\n", rotate_ ? "Landscape" : "Portrait");
    }
    return result | printFormatted("%%%%EndComments\n");
}

int KWPSControl::prePrintPSProlog(KWDigraph*) { return printFormatted("%%%%BeginProlog\n"); }

// An EPSF file is placed inside other documents and must not change the device, so it sets no page
// size. The size is the unrotated one, because the turn is made on each page.
int KWPSControl::printSetupPS(KWDigraph*) {
    int result = printFormatted("%%%%BeginSetup\n");
    if (!EPSF_)
        result |= printFormatted("<< /PageSize [%ld %ld] >> setpagedevice\n", std::lround(toPoints(pageWidth_)),
                                 std::lround(toPoints(pageHeight_)));
    return result | printFormatted("%%%%EndSetup\n");
}

// Goes through the grid row by row, each row from left to right. Every page is enclosed by the
// gsave and grestore of its two page methods.
int KWPSControl::writePostScriptPages(KWDigraph* graph) {
    int result = KW_OK;
    for (int row = 1; row <= numberOfPageRows_; ++row) {
        for (int column = 1; column <= numberOfPageColumns_; ++column) {
            result |= printFormatted("%%%%Page: %d %d\n", pageNumber(row, column), pageNumber(row, column));
            result |= prePrintSinglePagePS(row, column);
            // writePostScriptDigraph takes the page position from these members, so they must be
            // set before the call.
            currentRow_ = row;
            currentColumn_ = column;
            result |= writePostScriptDigraph(graph);
            // Comes after the drawing's grestore, so labels, numbers and marks can lie outside the
            // clipped area.
            result |= printPageDecorations(row, column);
            result |= postPrintSinglePagePS(row, column);
        }
    }
    return result;
}

// Moves the origin to the lower left corner of the drawable area. The gsave is undone in
// postPrintSinglePagePS.
int KWPSControl::prePrintSinglePagePS(int, int) {
    int result = printFormatted("gsave\n");
    // The shift by the page width brings the turned page back into view: with a width of 612, the
    // point (100, 50) lands at (562, 100).
    if (rotate_) result |= printFormatted("%ld 0 translate 90 rotate\n", std::lround(toPoints(pageWidth_)));
    double border = toPoints(pageBorder_);
    return result | printFormatted("%.2f %.2f translate\n", border, border);
}

// Shows one page's window onto a drawing that is laid out once across the whole grid.
int KWPSControl::writePostScriptDigraph(KWDigraph* graph) {
    double areaWidth = areaWidthPoints(), areaHeight = areaHeightPoints();
    double tileLeft = (currentColumn_ - 1) * areaWidth;
    // Rows count from the top but y grows upwards, so row 1 of 3 with an area height of 700 starts
    // at 1400.
    double tileBottom = (numberOfPageRows_ - currentRow_) * areaHeight;
    // The page's part of the drawing, back in world units, for leaving out what it cannot show.
    const KWRect& world = *transform_.pWorldRect();
    const KWRect& device = *transform_.pDeviceRect();
    double scale = transform_.scale();
    // Reverses the transform around the two centres, with one unit to spare on each side for
    // rounding. For world centre 0, device centre 540, scale 0.5 and an area 540 wide, column 1
    // covers -1081 to 1.
    KWRect visible;
    visible.left(std::lround(world.x() + (tileLeft - device.x()) / scale) - 1);
    visible.right(std::lround(world.x() + (tileLeft + areaWidth - device.x()) / scale) + 1);
    visible.bottom(std::lround(world.y() + (tileBottom - device.y()) / scale) - 1);
    visible.top(std::lround(world.y() + (tileBottom + areaHeight - device.y()) / scale) + 1);
    // The clip is set before the shift below, while the origin is still the page's own corner.
    // clip leaves the path in place, so newpath clears it.
    int result = printFormatted("gsave\nnewpath 0 0 moveto %.2f 0 lineto %.2f %.2f lineto 0 %.2f lineto closepath clip newpath\n",
                                areaWidth, areaWidth, areaHeight, areaHeight);
    // Subtracting from 0.0 prints 0.00 for the first column, where a plain minus sign would give
    // -0.00.
    result |= printFormatted("%.2f %.2f translate\n", 0.0 - tileLeft, 0.0 - tileBottom);
    result |= printDigraphPS(graph, &visible);
    // Drawn inside the clip, so each page shows its own stretch of the border.
    if (showGraphBorder_) result |= printGraphBorderPS();
    return result | printFormatted("grestore\n");
}

// Frames the whole drawing rather than the page, using the same transform as the nodes.
int KWPSControl::printGraphBorderPS() {
    KWRect frame = transform_.rectToDevice(*transform_.pWorldRect());
    return printFormatted("0 0 0 setrgbcolor 1 setlinewidth newpath %ld %ld moveto %ld %ld lineto %ld %ld lineto %ld %ld lineto closepath stroke\n",
                          frame.left(), frame.bottom(), frame.left(), frame.top(), frame.right(), frame.top(),
                          frame.right(), frame.bottom());
}

int KWPSControl::printPageDecorations(int row, int column) {
    int result = KW_OK;
    if (showPageLabels_) result |= printPageLabelPS(row, column);
    if (showPageNumbers_) result |= printPageNumberPS(row, column);
    if (showCropMarks_) result |= printCropMarksPS();
    return result;
}

// The first label starts at the left edge and the second ends at the right, both a quarter of the
// font size above the area. An empty label is left out.
int KWPSControl::printPageLabelPS(int, int) {
    double rise = areaHeightPoints() + pageLabelFontSize_ / 4;
    int result = KW_OK;
    if (pageLabel1_.length() > 0) {
        result |= printFormatted("KWPAGELABELFONT setfont 0 0 0 setrgbcolor 0 %.2f moveto ", rise);
        result |= printPSString(pageLabel1_.pString());
        result |= printFormatted(" show\n");
    }
    if (pageLabel2_.length() > 0) {
        result |= printFormatted("KWPAGELABELFONT setfont 0 0 0 setrgbcolor ");
        result |= printPSString(pageLabel2_.pString());
        // The width is measured when the file is printed: in an area 540 wide, a label of 100
        // starts at 440.
        result |= printFormatted(" dup stringwidth pop %.2f exch sub %.2f moveto show\n", areaWidthPoints(), rise);
    }
    return result;
}

// Centres the text below the area: one 60 wide in an area of 540 starts at 240. A font size of 12
// puts the baseline at -15, inside the page border if that is wide enough.
int KWPSControl::printPageNumberPS(int row, int column) {
    int result = printFormatted("KWPAGENUMBERFONT setfont 0 0 0 setrgbcolor ");
    result |= printFormatted("(Page %d of %d)", pageNumber(row, column), numberOfPages());
    return result | printFormatted(" dup stringwidth pop %.2f exch sub 2 div %.2f moveto show\n", areaWidthPoints(),
                                   -pageNumberFontSize_ * 1.25);
}

// Draws two lines at each corner of the area, pointing outwards and starting 3 points away, so
// they do not touch the drawing. On the right of an area 540 wide they run from 543 to 555, on the
// left from -3 to -15.
int KWPSControl::printCropMarksPS() {
    constexpr double KW_CROP_MARK_LENGTH = 12.0;
    constexpr double KW_CROP_MARK_OFFSET = 3.0;
    double width = areaWidthPoints(), height = areaHeightPoints();
    int result = printFormatted("0 0 0 setrgbcolor 0.5 setlinewidth newpath\n");
    for (double x : {0.0, width}) {
        for (double y : {0.0, height}) {
            // Comparing with 0.0 is exact here, since the loops supply that very value, and
            // setDevicePageInfo has made sure that width and height are positive.
            double outX = x == 0.0 ? -1.0 : 1.0, outY = y == 0.0 ? -1.0 : 1.0;
            result |= printFormatted("%.2f %.2f moveto %.2f %.2f lineto\n", x + outX * KW_CROP_MARK_OFFSET, y,
                                     x + outX * (KW_CROP_MARK_OFFSET + KW_CROP_MARK_LENGTH), y);
            result |= printFormatted("%.2f %.2f moveto %.2f %.2f lineto\n", x, y + outY * KW_CROP_MARK_OFFSET, x,
                                     y + outY * (KW_CROP_MARK_OFFSET + KW_CROP_MARK_LENGTH));
        }
    }
    return result | printFormatted("stroke\n");
}

// Restores the state saved by prePrintSinglePagePS, so shifts and turns do not add up from page to
// page.
int KWPSControl::postPrintSinglePagePS(int, int) { return printFormatted("grestore\nshowpage\n"); }

int KWPSControl::postPrintPS(KWDigraph*) { return printFormatted("%%%%Trailer\n%%%%EOF\n"); }
