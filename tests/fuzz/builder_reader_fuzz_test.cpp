// The scene reader fed truncated and mutated documents (the script tests'
// menu.json): every document is refused or read into a tree whose sequences
// then play over frames, with an owner that takes member variables and
// resolves selectors, so that the bound handlers are exercised too.
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "2d/CCMenuItem.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCDirector.h"
#include "2d/CCActionManager.h"
#include "cocosbuilder/CocosBuilder.h"
#include "reader_fuzz_support.h"

using namespace cocos2d;
using namespace cocosbuilder;

namespace {

// An owner that takes every member variable and resolves every selector to
// a handler counting its calls.
class CountingOwner : public Layer, public CCBSelectorResolver, public CCBMemberVariableAssigner {
public:
    static CountingOwner* create() {
        auto* o = new CountingOwner();
        o->init();
        o->autorelease();
        return o;
    }
    SEL_MenuHandler onResolveCCBCCMenuItemSelector(Ref*, const char* name) override {
        resolved.push_back(name);
        return static_cast<SEL_MenuHandler>(&CountingOwner::onItem);
    }
    SEL_CCControlHandler onResolveCCBCCControlSelector(Ref*, const char*) override { return nullptr; }
    bool onAssignCCBMemberVariable(Ref*, const char* name, Node* node) override {
        assigned.push_back(name);
        lastNode = node;
        return true;
    }
    void onItem(Ref*) { ++activations; }

    std::vector<std::string> resolved, assigned;
    Node* lastNode = nullptr;
    int activations = 0;
};

// The script host registers a loader under "" (script-controlled nodes);
// a plain layer loader stands in for it here.
NodeLoaderLibrary* library() {
    NodeLoaderLibrary* lib = NodeLoaderLibrary::getInstance();
    if (!lib->getNodeLoader("")) {
        auto* loader = new LayerLoader();
        lib->registerNodeLoader("", loader);
        loader->release();
    }
    return lib;
}

int g_read = 0, g_refused = 0;

void drain() { PoolManager::getInstance()->getCurrentPool()->clear(); }

void step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->getActionManager()->update(1.0f / 60);
}

// Reads the text as a document and plays what it holds.
void readAndPlay(const std::string& path, const std::string& text, Scene* scene) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    CountingOwner* owner = CountingOwner::create();
    auto* reader = new CCBReader(library());
    Node* root = reader->readNodeGraphFromFile(path, owner, Size(100, 100));
    ++(root ? g_read : g_refused);
    if (root) {
        scene->addChild(root);
        CCBAnimationManager* mgr = reader->getAnimationManager();
        ASSERT_NE(mgr, nullptr);
        EXPECT_EQ(mgr->getRootNode(), root);
        for (CCBSequence* seq : mgr->getSequences()) {
            mgr->runAnimationsForSequenceIdTweenDuration(seq->getSequenceId(), 0.05f);
            step(3);
        }
        mgr->runAnimationsForSequenceNamed("intro");
        step(40);
        for (Node* n : reader->getOwnerCallbackNodes())
            if (auto* item = dynamic_cast<MenuItem*>(n)) item->activate();
        root->removeFromParent();
    }
    reader->release();
    drain();
}

} // namespace

TEST(BuilderReaderFuzz, WholeDocumentBindsOwner) {
    std::string path = (std::filesystem::temp_directory_path() / ("lv_builder_fuzz_whole_" + std::to_string(getpid()) + ".json")).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << lvfuzz::fixture("builder", "menu.json");
    }
    CountingOwner* owner = CountingOwner::create();
    owner->retain();
    auto* reader = new CCBReader(library());
    Node* root = reader->readNodeGraphFromFile(path, owner, Size(100, 100));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(owner->assigned, std::vector<std::string>{"title"});
    EXPECT_EQ(owner->resolved, std::vector<std::string>{"onQuit"});
    ASSERT_EQ(reader->getOwnerCallbackNodes().size(), 1);
    dynamic_cast<MenuItem*>(reader->getOwnerCallbackNodes().at(0))->activate();
    EXPECT_EQ(owner->activations, 1) << "the owner's handler is bound to the item";
    EXPECT_EQ(root->getUserObject(), reader->getAnimationManager()) << "the root owns its manager";
    reader->release();
    drain();
    owner->release();
    std::remove(path.c_str());
}

TEST(BuilderReaderFuzz, TruncatedAndMutatedDocuments) {
    std::string path = (std::filesystem::temp_directory_path() / ("lv_builder_fuzz_" + std::to_string(getpid()) + ".json")).string();
    const std::string text = lvfuzz::fixture("builder", "menu.json");
    ASSERT_FALSE(text.empty());
    Scene* scene = Scene::create();
    scene->retain();
    scene->onEnter();
    for (size_t cut = 0; cut < text.size(); cut += 17) readAndPlay(path, text.substr(0, cut), scene);
    lvfuzz::Rng rng{0xCCB17u};
    for (int i = 0; i < 400; ++i) readAndPlay(path, lvfuzz::mutate(text, rng), scene);
    EXPECT_GT(g_read, 0);
    EXPECT_GT(g_refused, 0);
    scene->onExit();
    scene->release();
    drain();
    std::remove(path.c_str());
}
