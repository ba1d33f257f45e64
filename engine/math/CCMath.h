#pragma once
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
#include "math/Mat4.h"
#include "math/CCGeometry.h"
#include "math/CCAffineTransform.h"
