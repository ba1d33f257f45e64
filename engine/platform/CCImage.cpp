#include "platform/CCImage.h"
#include "base/lv_core_shells.h"

