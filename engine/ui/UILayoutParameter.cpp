// Layout parameters: creation and copies of the same kind.
#include "ui/UILayoutParameter.h"

#include <new>

namespace cocos2d {
namespace ui {

namespace {
// Allocates with nothrow new and puts the object in the autorelease pool, so the caller gets an
// unowned pointer, or null when allocation fails. Only the default constructor runs; there is no
// init step.
template <class T>
T* made() {
    T* t = new (std::nothrow) T();
    if (t) t->autorelease();
    return t;
}
} // namespace

LayoutParameter* LayoutParameter::create() { return made<LayoutParameter>(); }

LayoutParameter* LayoutParameter::clone() {
    // The kind comes from the virtual createCloneInstance and the values from the virtual
    // copyProperties. For example, cloning a LinearLayoutParameter returns a LinearLayoutParameter
    // with both its margin and its gravity copied.
    LayoutParameter* clonedParameter = createCloneInstance();
    if (clonedParameter) clonedParameter->copyProperties(this);
    return clonedParameter;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return LayoutParameter::create(); }

void LayoutParameter::copyProperties(LayoutParameter* model) {
    // A null model leaves the margin as it was.
    if (model) _margin = model->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create() { return made<LinearLayoutParameter>(); }

LayoutParameter* LinearLayoutParameter::createCloneInstance() { return LinearLayoutParameter::create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // A model of another kind contributes only its margin, and this gravity stays unchanged.
    if (auto* p = dynamic_cast<LinearLayoutParameter*>(model)) setGravity(p->_linearGravity);
}

RelativeLayoutParameter* RelativeLayoutParameter::create() { return made<RelativeLayoutParameter>(); }

LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return RelativeLayoutParameter::create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // As with the linear kind, a model that is not relative leaves the alignment and both names as
    // they were.
    if (auto* p = dynamic_cast<RelativeLayoutParameter*>(model)) {
        setAlign(p->_relativeAlign);
        setRelativeName(p->_relativeLayoutName);
        setRelativeToWidgetName(p->_relativeWidgetName);
    }
}

} // namespace ui
} // namespace cocos2d
