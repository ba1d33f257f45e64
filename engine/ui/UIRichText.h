#pragma once
// Rich text: a widget that lays out an ordered list of elements (texts in a
// font and colour, images, any node) one after another in lines. Without a
// fixed size the elements make one line and the widget takes its size; with
// one (ignoreContentAdaptWithSize(false)) texts wrap at its width. Lines are
// verticalSpace apart. A text's spaces take their room wherever they stand
// (at the end of a piece too), except at the end of a line. The layout is made again at the next visit after a
// change, or at once by formatText.
#include <string>

#include "2d/CCNode.h"
#include "ui/UIWidget.h"

namespace cocos2d {
namespace ui {

class RichElement : public Ref {
public:
    enum class Type { TEXT, IMAGE, CUSTOM };

    RichElement() {}
    ~RichElement() override {}
    bool init(int tag, const Color3B& color, GLubyte opacity);

    Type getType() const { return _type; }
    int getTag() const { return _tag; }
    const Color3B& getColor() const { return _color; }
    GLubyte getOpacity() const { return _opacity; }

protected:
    Type _type{Type::TEXT};
    int _tag{0};
    Color3B _color{255, 255, 255};
    GLubyte _opacity{255};
};

class RichElementText : public RichElement {
public:
    RichElementText() { _type = Type::TEXT; }
    static RichElementText* create(int tag, const Color3B& color, GLubyte opacity, const std::string& text,
                                   const std::string& fontName, float fontSize);
    bool init(int tag, const Color3B& color, GLubyte opacity, const std::string& text, const std::string& fontName,
              float fontSize);
    const std::string& getText() const { return _text; }
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }

protected:
    std::string _text;
    std::string _fontName;
    float _fontSize{0};
};

class RichElementImage : public RichElement {
public:
    RichElementImage() { _type = Type::IMAGE; }
    static RichElementImage* create(int tag, const Color3B& color, GLubyte opacity, const std::string& filePath);
    bool init(int tag, const Color3B& color, GLubyte opacity, const std::string& filePath);
    const std::string& getFilePath() const { return _filePath; }

protected:
    std::string _filePath;
};

class RichElementCustomNode : public RichElement {
public:
    RichElementCustomNode() { _type = Type::CUSTOM; }
    ~RichElementCustomNode() override;
    static RichElementCustomNode* create(int tag, const Color3B& color, GLubyte opacity, Node* customNode);
    // The node is retained.
    bool init(int tag, const Color3B& color, GLubyte opacity, Node* customNode);
    Node* getCustomNode() const { return _customNode; }

protected:
    Node* _customNode{nullptr};
};

class RichText : public Widget {
public:
    RichText();
    ~RichText() override;
    static RichText* create();
    bool init() override;

    // Indices beyond the end insert at the end, below 0 at the start.
    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    // An index that names no element removes nothing.
    void removeElement(int index);
    void removeElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return _richElements; }

    void setVerticalSpace(float space);
    float getVerticalSpace() const { return _verticalSpace; }
    void setAnchorPoint(const Vec2& pt) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    Size getVirtualRendererSize() const override;

    void formatText();
    // The laid-out lines, each the nodes shown on it (for the drawing and
    // for tests of the layout).
    ssize_t getLineCount() const { return ssize_t(_lines.size()); }
    const Vector<Node*>& getLine(ssize_t index) const;

    void visit(Renderer* renderer, const Mat4& parentTransform, unsigned int parentFlags) override;
    using Node::visit;

protected:
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void onSizeChanged() override;

    // Puts a node at the end of the current line; the next one comes
    // `advance` further along. A node with no ink (a text of spaces only,
    // or of nothing) only moves the pen: the line reaches no further for it.
    void addToLine(Node* renderer, float advance, bool inked = true);
    void addNewLine();
    void handleText(RichElementText* element);
    void placeLines();

    Vector<RichElement*> _richElements;
    std::vector<Vector<Node*>> _lines;
    // For each node of a line: how far it moves the pen, and whether the
    // line reaches as far as the node's width.
    struct LinePiece {
        float advance;
        bool inked;
    };
    std::vector<std::vector<LinePiece>> _linePieces;
    float _lineLeft{0};  // width still free on the current line
    float _verticalSpace{0};
    bool _formatTextDirty{true};
    bool _formatting{false};  // within formatText
    Node* _elementRenderersContainer{nullptr};
};

} // namespace ui
} // namespace cocos2d
