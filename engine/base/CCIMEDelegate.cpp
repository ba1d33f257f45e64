#include "base/CCIMEDelegate.h"
#include "base/lv_core_shells.h"

