// The PostScript the page writer adds to the library's: the procedures of
// its prolog and the call lines of its pages. Every text goes through the
// library's fastFileOutput (or, for lines with element names, is written as
// it stands), so "%%" here stands for one "%" in the file.
#pragma once

namespace otk_ps {

// Icon procedure of one element type, named after the type.
inline constexpr const char *kIconProcName = "%%%%\n/%s\n";
inline constexpr const char *kIconProcHead[] = {
    "{ %% xleft ybottom rimg gimg bimg maskflag\n",
    "  /saveobj save def\n",
    "  /maskflag exch def\n",
    "  /bimg exch def\n",
    "  /gimg exch def\n",
    "  /rimg exch def\n",
    "  /ybottom exch def\n",
    "  /xleft exch def\n",
};
// Without a mask the whole icon rectangle is filled; height, width, height, width.
inline constexpr const char *kIconFill =
    " xleft ybottom xleft ybottom %d add xleft %d add ybottom %d add xleft %d add ybottom rimg gimg bimg 0.0 0.0 0.0 0 "
    "KWNODEC";
inline constexpr const char *kIconTranslate = "  xleft ybottom translate\n";
inline constexpr const char *kIconScale = "  %ld %ld scale\n";
inline constexpr const char *kIconMaskBegin[] = {
    "  maskflag 1 eq {\n",
    "    rimg gimg bimg setrgbcolor\n",
};
inline constexpr const char *kIconMaskEnd = "  } if\n";
inline constexpr const char *kIconPixels = "  0.0 0.0 0.0 setrgbcolor\n";
inline constexpr const char *kIconProcTail[] = {
    " saveobj restore\n",
    "} bind def\n",
};
inline constexpr const char *kMaskImageIndent = "    ";
inline constexpr const char *kIconImageIndent = "  ";

// Bus procedure: a line with a box at each end.
inline constexpr const char *kBusProc[] = {
    "%%\n/bus.\n",
    "{ %% x1 y1 x2 y2 enddelta\n",
    "  %% rborder gborder bborder rfill gfill bfill\n",
    "  %% rbus gbus bbus linewidth\n",
    "  /saveobj save def\n",
    "  /linewidth exch def\n",
    "  /bbus exch def\n",
    "  /gbus exch def\n",
    "  /rbus exch def\n",
    "  /bfill exch def\n",
    "  /gfill exch def\n",
    "  /rfill exch def\n",
    "  /bborder exch def\n",
    "  /gborder exch def\n",
    "  /rborder exch def\n",
    "  /enddelta exch def\n",
    "  /y2 exch def\n",
    "  /x2 exch def\n",
    "  /y1 exch def\n",
    "  /x1 exch def\n",
    "  x1 y1 x2 y2 linewidth rbus gbus bbus KWEDGEC\n",
    "  %% draw the x1/y1 box.\n",
    "  /xy1.x1 x1 enddelta sub def\n",
    "  /xy1.y1 y1 enddelta sub def\n",
    "  /xy1.x2 x1 enddelta sub def\n",
    "  /xy1.y2 y1 enddelta add def\n",
    "  /xy1.x3 x1 enddelta add def\n",
    "  /xy1.y3 y1 enddelta add def\n",
    "  /xy1.x4 x1 enddelta add def\n",
    "  /xy1.y4 y1 enddelta sub def\n",
    "  xy1.x1 xy1.y1 xy1.x2 xy1.y2\n",
    "  xy1.x3 xy1.y3 xy1.x4 xy1.y4\n",
    "  rfill gfill bfill\n",
    "  rborder gborder bborder\n",
    "  1 KWNODEC\n",
    "  %% draw the x2/y2 box.\n",
    "  /xy2.x1 x2 enddelta sub def\n",
    "  /xy2.y1 y2 enddelta sub def\n",
    "  /xy2.x2 x2 enddelta sub def\n",
    "  /xy2.y2 y2 enddelta add def\n",
    "  /xy2.x3 x2 enddelta add def\n",
    "  /xy2.y3 y2 enddelta add def\n",
    "  /xy2.x4 x2 enddelta add def\n",
    "  /xy2.y4 y2 enddelta sub def\n",
    "  xy2.x1 xy2.y1 xy2.x2 xy2.y2\n",
    "  xy2.x3 xy2.y3 xy2.x4 xy2.y4\n",
    "  rfill gfill bfill\n",
    "  rborder gborder bborder\n",
    "  1 KWNODEC\n",
    "  saveobj restore\n",
    "} bind def\n",
};

// Label procedure: the name centred at x, over a white box. The box's line
// and the room above the letters are a twentieth of the font size (half a
// point at 10 points), so that at any scale the line clears the letters.
inline constexpr const char *kLabelProc[] = {
    "%%\n/VMRNODELBL\n",
    "{ %% nodename rfont gfont bfont x y ptsize whtspc bckgrnd\n",
    "  /bckgrnd exch def\n",
    "  /whtspc exch def\n",
    "  /ptsize exch def\n",
    "  /y exch def\n",
    "  /x exch def\n",
    "  /bfont exch def\n",
    "  /gfont exch def\n",
    "  /rfont exch def\n",
    "  /nodename exch def\n",
    "  KWNODEFONT setfont\n",
    "  nodename dup stringwidth pop 2 div neg\n",
    "  /xdelta exch def\n",
    "  bckgrnd 1 eq {\n",
    "    /boxline ptsize 20 div def\n",
    "    newpath\n",
    "    x xdelta add whtspc 2 div sub y whtspc sub moveto\n",
    "    x xdelta add whtspc 2 div sub y ptsize add boxline sub lineto\n",
    "    x xdelta sub whtspc 2 div add y ptsize add boxline sub lineto\n",
    "    x xdelta sub whtspc 2 div add y whtspc sub lineto\n",
    "    closepath\n",
    "    gsave 1.0 1.0 1.0 setrgbcolor fill grestore\n",
    "    0.0 0.0 0.0 setrgbcolor boxline setlinewidth stroke\n",
    "  } if\n",
    "  x y moveto\n",
    "  rfont gfont bfont setrgbcolor\n",
    "  xdelta 0 rmoveto\n",
    "  show\n",
    "} bind def\n",
};

// The small page label font, half the page label font's size.
inline constexpr const char *kSmallPageLabelFontName = "%%\n/VMRPGLBLFONTSML\n";
inline constexpr const char *kSmallPageLabelFont = "  /%s findfont %.4f scalefont def\n";

// The product line under the page in the last row and the first column.
inline constexpr const char *kProductLineHead[] = {
    "%%\n%% set small page label font\n%%\n",
    "VMRPGLBLFONTSML setfont\n",
};
inline constexpr const char *kProductLine = "(%s %s from %s)\n";
inline constexpr const char *kProductName = "Vimmar";
inline constexpr const char *kProductVersion = "2.3";
inline constexpr const char *kLayoutLibraryName = "Kexworth";
inline constexpr const char *kProductLineOffset = "0 %ld neg moveto\n";
inline constexpr const char *kProductLineShow = "show\n";

// Call lines on the pages.
inline constexpr const char *kIconCall = "%ld %ld %.8f %.8f %.8f %d %s\n";
inline constexpr const char *kBusCall =
    "%ld %ld %ld %ld %ld %.8f %.8f %.8f %.8f %.8f %.8f %.8f %.8f %.8f %.2f bus.\n";
inline constexpr const char *kLabelCall = "(%s) %.4f %.4f %.4f %ld %ld %f %f %d VMRNODELBL\n";

}  // namespace otk_ps
