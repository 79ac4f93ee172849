// The builder's colour set-up.
#include "xtest_driver.h"

#include "trellik/button.h"
#include "trellik/frame.h"
#include "trellik/palette.h"
#include "trellik/panel.h"
#include "trellik/toolkit.h"

namespace {

// XtVaGetValues writes through the pointer with the resource's own size, so the variable must be a
// Pixel and not a narrower type.
Pixel background_of(Widget widget) {
  Pixel pixel = 0;
  XtVaGetValues(widget, XmNbackground, &pixel, nullptr);
  return pixel;
}

TEST(Palette, NamedBackgroundReachesEveryWidgetInside) {
  REQUIRE_DISPLAY();
  trellik::Frame *frame = trellik::Frame::create({.title = "Colours", .width = 200, .height = 100});
  trellik::Panel *panel = trellik::Panel::create(*frame, {});
  trellik::Button *button = trellik::Button::create(*panel, {.item = {.x = 5, .y = 5, .label = "Gray"}});
  XColor gray;
  XColor exact;
  // The test allocates the colour itself to learn its pixel value in the default colormap. The
  // value in gray is the one the screen can show; exact holds the database's definition and is not
  // compared.
  ASSERT_TRUE(XAllocNamedColor(trellik::display(), DefaultColormap(trellik::display(), 0), "Gray", &gray, &exact));
  ASSERT_TRUE(trellik::set_colors(*panel, "Gray"));
  EXPECT_EQ(background_of(panel->widget()), gray.pixel);
  // The colour was set on the panel only, so this shows it reaching a widget inside.
  EXPECT_EQ(background_of(button->control()), gray.pixel);
  EXPECT_FALSE(trellik::set_colors(*panel, "NoSuchColourAtAll"));
  EXPECT_EQ(background_of(panel->widget()), gray.pixel) << "an unknown colour changes nothing";
  frame->destroy();
}

}  // namespace
