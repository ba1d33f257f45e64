#include "actions/CCActionTiledGrid.h"
#include "base/lv_core_shells.h"

cocos2d::FadeOutTRTiles::~FadeOutTRTiles() {
}

cocos2d::FadeOutUpTiles::~FadeOutUpTiles() {
}

cocos2d::FadeOutDownTiles::~FadeOutDownTiles() {
}

cocos2d::FadeOutBLTiles::~FadeOutBLTiles() {
}

cocos2d::TurnOffTiles::~TurnOffTiles() {
}

cocos2d::ShakyTiles3D::~ShakyTiles3D() {
}

cocos2d::SplitRows::~SplitRows() {
}

cocos2d::ShuffleTiles::~ShuffleTiles() {
}

cocos2d::JumpTiles3D::~JumpTiles3D() {
}

cocos2d::SplitCols::~SplitCols() {
}

cocos2d::WavesTiles3D::~WavesTiles3D() {
}

cocos2d::ShatteredTiles3D::~ShatteredTiles3D() {
}

