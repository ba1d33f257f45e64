#pragma once
// Every extension control.
#include "extensions/CCControl.h"
#include "extensions/CCControlButton.h"
#include "extensions/CCControlColourPicker.h"
#include "extensions/CCControlPotentiometer.h"
#include "extensions/CCControlSlider.h"
#include "extensions/CCControlStepper.h"
#include "extensions/CCControlSwitch.h"
