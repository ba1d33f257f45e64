// The scheduler's address map: lookups, replacement and removal agree with
// a standard map through growth and through removals that move entries
// back within a probe run, including runs that wrap around the array.
#include <gtest/gtest.h>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>
#include "base/CCPointerMap.h"

using cocos2d::PointerMap;

namespace {

void* addr(uintptr_t n) { return reinterpret_cast<void*>(n); }
int* val(uintptr_t n) { return reinterpret_cast<int*>(n * 16); }

void expectSame(const PointerMap<int>& map, const std::map<uintptr_t, uintptr_t>& model, uintptr_t range) {
    ASSERT_EQ(map.size(), model.size());
    for (uintptr_t k = 1; k <= range; ++k) {
        auto it = model.find(k);
        EXPECT_EQ(map.find(addr(k)), it == model.end() ? nullptr : val(it->second)) << "key " << k;
    }
}

} // namespace

TEST(PointerMapTest, AgreesWithAStandardMapThroughGrowthAndRemoval) {
    PointerMap<int> map;
    std::map<uintptr_t, uintptr_t> model;
    EXPECT_EQ(map.find(addr(8)), nullptr);
    map.erase(addr(8));  // nothing to remove
    std::mt19937 rng(21);
    // Many operations on few keys: long probe runs form and wrap around.
    const uintptr_t range = 3000;
    for (int step = 0; step < 40000; ++step) {
        uintptr_t key = 1 + rng() % range;
        switch (rng() % 3) {
            case 0:
            case 1:
                map.set(addr(key), val(step + 1));
                model[key] = uintptr_t(step + 1);
                break;
            case 2:
                map.erase(addr(key));
                model.erase(key);
                break;
        }
        if (step % 5000 == 0) expectSame(map, model, range);
    }
    expectSame(map, model, range);
    for (auto& kv : std::map<uintptr_t, uintptr_t>(model)) {
        map.erase(addr(kv.first));
        model.erase(kv.first);
    }
    expectSame(map, model, range);
    map.set(nullptr, val(1));
    EXPECT_EQ(map.size(), 0u) << "a null key is not stored";
}

TEST(PointerMapTest, ObjectAddressesOfOneAllocationPattern) {
    PointerMap<int> map;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 20000; ++i) blocks.emplace_back(new char[48]);
    for (size_t i = 0; i < blocks.size(); ++i) map.set(blocks[i].get(), val(i + 1));
    for (size_t i = 0; i < blocks.size(); i += 2) map.erase(blocks[i].get());
    EXPECT_EQ(map.size(), blocks.size() / 2);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(map.find(blocks[i].get()), i % 2 ? val(i + 1) : nullptr);
}
