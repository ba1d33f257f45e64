/*
 * Declares a Widget that draws up to five Sprites, created on demand by loadInto as protected
 * children, and keeps its state in a single selected flag. A touch that ends on the box reaches
 * releaseUpEvent, which flips the flag, shows or hides the cross, and calls
 * dispatchSelectChangedEvent. That in turn calls two kinds of listener: a std::function callback,
 * then a retained Ref target with a member-function selector that receives the state as an int.
 * createCloneInstance and copySpecialProperties together copy a box.
 */
#pragma once
// A check box: a background and a cross sprite (each with disabled and
// selected looks); a touch that ends on it toggles the selected state and
// tells its listeners.
#include <functional>
#include <string>

#include "ui/UIWidget.h"

namespace cocos2d {

class Sprite;

namespace ui {

// Selected comes first, so the selector receives 0 for selected and 1 for unselected.
enum class CheckBoxEventType { CHECKBOX_STATE_EVENT_SELECTED, CHECKBOX_STATE_EVENT_UNSELECTED };
// A member function of a Ref subclass, called with the box and one of the CheckBoxEventType values
// as an int.
typedef void (Ref::*SEL_SelectedStateEvent)(Ref*, int);

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    // Called with the box and its new state, before any selector listener.
    typedef std::function<void(Ref*, CheckBox::EventType)> ccCheckBoxCallback;

    CheckBox() {}
    ~CheckBox() override;
    static CheckBox* create();
    static CheckBox* create(const std::string& backGround, const std::string& backGroundSelected,
                            const std::string& cross, const std::string& backGroundDisabled,
                            const std::string& frontCrossDisabled, TextureResType texType = TextureResType::LOCAL);
    // Loads only a background and a cross, leaving the selected and disabled looks empty.
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType texType = TextureResType::LOCAL);
    static Ref* createInstance();
    bool init() override;
    virtual bool init(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& backGround, const std::string& backGroundSelected, const std::string& cross,
                      const std::string& backGroundDisabled, const std::string& frontCrossDisabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGround(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundSelected(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureBackGroundDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    void loadTextureFrontCrossDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    const std::string& getBackGroundFileName() const { return _backGroundFileName; }

    // Sets the state without telling the listeners.
    void setSelected(bool selected);
    bool isSelected() const { return _isSelected; }
    // Stored and copied to clones; the default is 0.1.
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }

    void addEventListenerCheckBox(Ref* target, SEL_SelectedStateEvent selector);
    void addEventListener(const ccCheckBoxCallback& callback);

    Node* getVirtualRenderer() override;

protected:
    void releaseUpEvent() override;
    void dispatchSelectChangedEvent(bool selected);
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    // Fills the given renderer slot in place, so the pointer passed must be one of the sprite
    // fields.
    Sprite* loadInto(Sprite*& renderer, const std::string& name, TextureResType texType);

    // Each sprite is null until its texture is first loaded.
    Sprite* _backGroundBoxRenderer{nullptr};
    Sprite* _backGroundSelectedBoxRenderer{nullptr};
    Sprite* _frontCrossRenderer{nullptr};
    Sprite* _backGroundBoxDisabledRenderer{nullptr};
    Sprite* _frontCrossDisabledRenderer{nullptr};
    std::string _backGroundFileName;
    bool _isSelected{false};
    float _zoomScale{0.1f};
    // Holds one reference to the target, released on replacement and in the destructor.
    Ref* _checkBoxEventListener{nullptr};
    SEL_SelectedStateEvent _checkBoxEventSelector{nullptr};
    ccCheckBoxCallback _checkBoxEventCallback;
};

} // namespace ui
} // namespace cocos2d
