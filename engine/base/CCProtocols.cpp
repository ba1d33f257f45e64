#include "base/CCProtocols.h"
#include "base/lv_core_shells.h"

