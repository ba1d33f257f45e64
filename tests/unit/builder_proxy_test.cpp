// The script-callback proxy that the "" loader makes for script-controlled
// nodes: selector names lose every colon, every member variable is taken,
// and the handlers it resolves to are its own.
#include <gtest/gtest.h>

#include "base/CCAutoreleasePool.h"
#include "bindings/builder/js_bindings_ccbreader.h"

using namespace cocos2d;
using namespace cocosbuilder;

TEST(BuilderProxy, SelectorNamesLoseTheirColons) {
    CCBScriptCallbackProxy* proxy = CCBScriptCallbackProxy::create();
    ASSERT_NE(proxy, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"onPlay", "onPlay"}, {"onPlay:", "onPlay"}, {"on:Play:with:", "onPlaywith"}, {"::", ""}, {"", ""}};
    for (const auto& c : cases) {
        EXPECT_NE(proxy->resolveMenuItemSelector(nullptr, c.first), nullptr);
        EXPECT_EQ(proxy->getCallbackName(), c.second) << c.first;
    }
    EXPECT_NE(proxy->onResolveCCBCCControlSelector(proxy, "onSlide:"), nullptr);
    EXPECT_EQ(proxy->getCallbackName(), "onSlide") << "one name per proxy: the last resolved";
    EXPECT_EQ(proxy->onResolveCCBCCCallFuncSelector(proxy, "x"), nullptr);
    EXPECT_TRUE(proxy->onAssignCCBMemberVariable(proxy, "anything", proxy));
    EXPECT_FALSE(proxy->onAssignCCBCustomProperty(proxy, "k", Value(1)));
    // The handlers call nothing: the proxy has no owner.
    (proxy->*proxy->resolveMenuItemSelector(nullptr, "tap"))(proxy);
    CCBSelectorResolver* clone = proxy->cloneWithOwner();
    ASSERT_NE(clone, nullptr);
    static_cast<CCBScriptCallbackProxy*>(clone)->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

TEST(BuilderProxy, TheEmptyNameLoaderMakesProxies) {
    JSLayerLoader* loader = JSLayerLoader::create();
    NodeLoaderLibrary* library = NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    library->retain();
    library->registerNodeLoader("", loader);
    EXPECT_EQ(library->getNodeLoader(""), loader);
    Node* node = loader->loadNode(nullptr, nullptr);
    EXPECT_NE(dynamic_cast<CCBScriptCallbackProxy*>(node), nullptr);
    library->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
}
