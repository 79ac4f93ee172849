// The Layout window's control set: the frame, the top panel with the style
// choice and the three style panels (circular, hierarchical, symmetric).
#pragma once

#include "trellik/button.h"
#include "trellik/choice.h"
#include "trellik/frame.h"
#include "trellik/group.h"
#include "trellik/message.h"
#include "trellik/panel.h"
#include "trellik/slider.h"
#include "trellik/text_field.h"

// Given to each control twice over, in its ItemPlace and again when it is kept in the set, so the
// whole window answers with one help topic.
inline constexpr const char *kLayoutWindowHelpKey = "vmr:layoutWindow";
// Width of the frame and of all four panels at creation; fitting and stretching may change it
// afterwards.
inline constexpr int kLayoutWindowWidth = 520;
inline constexpr int kLayoutWindowHeight = 380;
// Starting height of the top panel only. The style panels are placed from its bottom edge after
// fitting, not from this number.
inline constexpr int kLayoutTopPanelHeight = 41;

// Holds plain pointers to the controls of one window, null until objects_initialize has reached
// them. Members are public because the callbacks work on them directly. Each create function makes
// one control and returns it without storing it; the assignment is done by objects_initialize.
class otkdlglayout_popup1_objects {
 public:
  // Deletes none of the controls, so destroying the set does not close the window or free what is
  // in it.
  virtual ~otkdlglayout_popup1_objects() = default;
  // Creates every control in table order; owner may be null (a base frame).
  virtual void objects_initialize(trellik::Frame *owner);

  // An override takes over the whole step: it has to keep the control in the set and attach the
  // callbacks itself, and must not return null, since the frame and panels are used right after
  // creation.
  virtual trellik::Frame *popup1_create(trellik::Frame *owner);
  virtual trellik::Panel *controls1_create(trellik::Frame *owner);
  virtual trellik::StackChoice *setting1_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *setting2_create(trellik::Panel *owner);
  // Takes no member list: like the other group functions it reads the members already stored in
  // the set, so calling it early would group null pointers.
  virtual trellik::Group *grpLayoutStyle_create(trellik::Panel *owner);
  virtual trellik::Panel *controls2_create(trellik::Frame *owner);
  virtual trellik::Slider *layCircNodeSpaceSpin_create(trellik::Panel *owner);
  virtual trellik::Message *message1_create(trellik::Panel *owner);
  virtual trellik::NumericField *layCircDegreeEntry_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *layCircClusterMethod_create(trellik::Panel *owner);
  virtual trellik::Button *layCircNetmaskButton_create(trellik::Panel *owner);
  virtual trellik::Button *layCircClusterButton_create(trellik::Panel *owner);
  virtual trellik::Group *grpClustButtons_create(trellik::Panel *owner);
  virtual trellik::Group *grpClusterBy_create(trellik::Panel *owner);
  // Outermost group of the circular fields, and the one the button row is anchored to.
  virtual trellik::Group *grpCLayout_create(trellik::Panel *owner);
  virtual trellik::Button *layCircApply_create(trellik::Panel *owner);
  virtual trellik::Button *layCircReset_create(trellik::Panel *owner);
  virtual trellik::Button *layCircDefaults_create(trellik::Panel *owner);
  virtual trellik::Button *layCircUndo_create(trellik::Panel *owner);
  virtual trellik::Button *layCircAbout_create(trellik::Panel *owner);
  // Needs grpCLayout as well as the five circular buttons.
  virtual trellik::Group *group2_create(trellik::Panel *owner);
  virtual trellik::Panel *controls3_create(trellik::Frame *owner);
  virtual trellik::ExclusiveChoice *layHierOrientation_create(trellik::Panel *owner);
  virtual trellik::ExclusiveChoice *layHierJustification_create(trellik::Panel *owner);
  virtual trellik::Slider *layHierLevelFrameSpin_create(trellik::Panel *owner);
  virtual trellik::Slider *layHierNodeFrameSpin_create(trellik::Panel *owner);
  virtual trellik::NumericField *layHierMinSlopeSpin_create(trellik::Panel *owner);
  virtual trellik::ExclusiveChoice *layHierStretchBuses_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *layHierStaggerEndNodes_create(trellik::Panel *owner);
  // The amount that goes with the stagger box; a separate control, so the two have to be kept in
  // step by the callbacks.
  virtual trellik::NumericField *layHierStaggerEndNodesBy_create(trellik::Panel *owner);
  virtual trellik::Message *layHierPixelMessage_create(trellik::Panel *owner);
  virtual trellik::Group *groupHStagger_create(trellik::Panel *owner);
  virtual trellik::Group *grpHLayout_create(trellik::Panel *owner);
  virtual trellik::Button *layHierApply_create(trellik::Panel *owner);
  virtual trellik::Button *layHierReset_create(trellik::Panel *owner);
  virtual trellik::Button *layHierDefaults_create(trellik::Panel *owner);
  virtual trellik::Button *layHierUndo_create(trellik::Panel *owner);
  virtual trellik::Button *layHierAbout_create(trellik::Panel *owner);
  // Needs grpHLayout as well as the five hierarchical buttons.
  virtual trellik::Group *group3_create(trellik::Panel *owner);
  virtual trellik::Panel *controls4_create(trellik::Frame *owner);
  virtual trellik::Slider *laySymmEdgeMultiplier_create(trellik::Panel *owner);
  virtual trellik::Slider *laySymmShrinkagePercentage_create(trellik::Panel *owner);
  virtual trellik::Slider *laySymmEpsilon_create(trellik::Panel *owner);
  virtual trellik::Slider *laySymmSeed_create(trellik::Panel *owner);
  virtual trellik::CheckBoxes *laySymmSaveCoord_create(trellik::Panel *owner);
  virtual trellik::Group *grpSLayout_create(trellik::Panel *owner);
  virtual trellik::Button *laySymmApply_create(trellik::Panel *owner);
  virtual trellik::Button *laySymmReset_create(trellik::Panel *owner);
  virtual trellik::Button *laySymmDefaults_create(trellik::Panel *owner);
  virtual trellik::Button *laySymmUndo_create(trellik::Panel *owner);
  virtual trellik::Button *laySymmAbout_create(trellik::Panel *owner);
  // Needs grpSLayout as well as the five symmetric buttons.
  virtual trellik::Group *group1_create(trellik::Panel *owner);

  // Parent of the four panels; everything else in the set is created on one of those panels.
  trellik::Frame *popup1 = nullptr;
  trellik::Panel *controls1 = nullptr;
  trellik::StackChoice *setting1 = nullptr;
  trellik::CheckBoxes *setting2 = nullptr;
  trellik::Group *grpLayoutStyle = nullptr;
  // Circular style panel. The members from here to group2 belong to it.
  trellik::Panel *controls2 = nullptr;
  trellik::Slider *layCircNodeSpaceSpin = nullptr;
  trellik::Message *message1 = nullptr;
  trellik::NumericField *layCircDegreeEntry = nullptr;
  trellik::CheckBoxes *layCircClusterMethod = nullptr;
  trellik::Button *layCircNetmaskButton = nullptr;
  trellik::Button *layCircClusterButton = nullptr;
  // Member of grpClusterBy, which in turn is a member of grpCLayout, so moving the outer group
  // carries the buttons along.
  trellik::Group *grpClustButtons = nullptr;
  trellik::Group *grpClusterBy = nullptr;
  trellik::Group *grpCLayout = nullptr;
  trellik::Button *layCircApply = nullptr;
  trellik::Button *layCircReset = nullptr;
  trellik::Button *layCircDefaults = nullptr;
  trellik::Button *layCircUndo = nullptr;
  trellik::Button *layCircAbout = nullptr;
  trellik::Group *group2 = nullptr;
  // Hierarchical style panel. The members from here to group3 belong to it.
  trellik::Panel *controls3 = nullptr;
  trellik::ExclusiveChoice *layHierOrientation = nullptr;
  trellik::ExclusiveChoice *layHierJustification = nullptr;
  trellik::Slider *layHierLevelFrameSpin = nullptr;
  trellik::Slider *layHierNodeFrameSpin = nullptr;
  // A numeric field despite its name, holding hundredths: 9999 is shown as 99.99.
  trellik::NumericField *layHierMinSlopeSpin = nullptr;
  trellik::ExclusiveChoice *layHierStretchBuses = nullptr;
  trellik::CheckBoxes *layHierStaggerEndNodes = nullptr;
  trellik::NumericField *layHierStaggerEndNodesBy = nullptr;
  trellik::Message *layHierPixelMessage = nullptr;
  trellik::Group *groupHStagger = nullptr;
  trellik::Group *grpHLayout = nullptr;
  trellik::Button *layHierApply = nullptr;
  trellik::Button *layHierReset = nullptr;
  trellik::Button *layHierDefaults = nullptr;
  trellik::Button *layHierUndo = nullptr;
  trellik::Button *layHierAbout = nullptr;
  trellik::Group *group3 = nullptr;
  // Symmetric style panel. The members from here to group1 belong to it.
  trellik::Panel *controls4 = nullptr;
  trellik::Slider *laySymmEdgeMultiplier = nullptr;
  // Shown to the user under the granularity label, and laySymmEpsilon under the threshold label,
  // so search by member name and not by the text on screen.
  trellik::Slider *laySymmShrinkagePercentage = nullptr;
  trellik::Slider *laySymmEpsilon = nullptr;
  trellik::Slider *laySymmSeed = nullptr;
  trellik::CheckBoxes *laySymmSaveCoord = nullptr;
  trellik::Group *grpSLayout = nullptr;
  trellik::Button *laySymmApply = nullptr;
  trellik::Button *laySymmReset = nullptr;
  trellik::Button *laySymmDefaults = nullptr;
  trellik::Button *laySymmUndo = nullptr;
  trellik::Button *laySymmAbout = nullptr;
  trellik::Group *group1 = nullptr;
};

// Shared by all code that includes this header; check that objects_initialize has run before
// following any of its pointers.
extern otkdlglayout_popup1_objects Otkdlglayout_popup1;
