// The studio method tables as scripts see them: for each of the forty
// classes, its own generated methods in table order with their argument
// counts (the function's length), then the static functions; the
// hand-written additions stand after the generated rows.
const TABLE = [
  // [class, 'method/length ...' in table order, 'static/length ...']
  ['Frame', 'clone/0 setNode/1 setTimeline/1 isEnterWhenPassed/0 getFrameIndex/0 apply/1 isTween/0 setFrameIndex/1 setTween/1 getTimeline/0 getNode/0', ''],
  ['ScaleFrame', 'setScaleY/1 setScaleX/1 getScaleY/0 getScaleX/0 setScale/1', 'create/0'],
  ['ProcessBase', 'play/4 pause/0 getRawDuration/0 resume/0 setIsComplete/1 stop/0 update/1 getCurrentFrameIndex/0 isComplete/0 getCurrentPercent/0 setIsPause/1 getProcessScale/0 isPause/0 isPlaying/0 setProcessScale/1 setIsPlaying/1', ''],
  ['Tween', 'getAnimation/0 gotoAndPause/1 play/5 gotoAndPlay/1 init/1 setAnimation/1', 'create/1'],
  ['ComAudio', 'stopAllEffects/0 getEffectsVolume/0 stopEffect/1 getBackgroundMusicVolume/0 willPlayBackgroundMusic/0 setBackgroundMusicVolume/1 end/0 stopBackgroundMusic/0 pauseBackgroundMusic/0 isBackgroundMusicPlaying/0 isLoop/0 resumeAllEffects/0 pauseAllEffects/0 preloadBackgroundMusic/1 playBackgroundMusic/0 playEffect/0 preloadEffect/1 setLoop/1 unloadEffect/1 rewindBackgroundMusic/0 pauseEffect/1 resumeBackgroundMusic/0 setFile/1 setEffectsVolume/1 getFile/0 resumeEffect/1', 'create/0'],
  ['ActionTimeline', 'setFrameEventCallFunc/1 addTimeline/1 getCurrentFrame/0 getStartFrame/0 pause/0 init/0 removeTimeline/1 clearFrameEventCallFunc/0 setLastFrameCallFunc/1 getTimelines/0 play/2 getAnimationInfo/1 resume/0 removeAnimationInfo/1 getTimeSpeed/0 addAnimationInfo/1 getDuration/0 gotoFrameAndPause/1 isPlaying/0 gotoFrameAndPlay/1 IsAnimationInfoExists/1 getEndFrame/0 setTimeSpeed/1 clearLastFrameCallFunc/0 setDuration/1 setCurrentFrame/1', 'create/0'],
  ['InnerActionFrame', 'getEndFrameIndex/0 getStartFrameIndex/0 getInnerActionType/0 setEndFrameIndex/1 setEnterWithName/1 setSingleFrameIndex/1 setStartFrameIndex/1 getSingleFrameIndex/0 setInnerActionType/1 setAnimationName/1', 'create/0'],
  ['ActionTimelineData', 'setActionTag/1 init/1 getActionTag/0', 'create/1'],
  ['MovementData', 'getMovementBoneData/1 addMovementBoneData/1', 'create/0'],
  ['ArmatureDataManager', 'getAnimationDatas/0 removeAnimationData/1 addArmatureData/2 addArmatureFileInfo/1 removeArmatureFileInfo/1 getTextureData/1 getArmatureData/1 getAnimationData/1 addAnimationData/2 init/0 removeArmatureData/1 getArmatureDatas/0 removeTextureData/1 addTextureData/2 isAutoLoadSpriteFile/0 addSpriteFrameFromFile/2', 'destroyInstance/0 getInstance/0'],
  ['ColorFrame', 'getAlpha/0 getColor/0 setAlpha/1 setColor/1', 'create/0'],
  ['ZOrderFrame', 'getZOrder/0 setZOrder/1', 'create/0'],
  ['Timeline', 'clone/0 gotoFrame/1 setNode/1 getActionTimeline/0 insertFrame/2 setActionTag/1 addFrame/1 getFrames/0 getActionTag/0 getNode/0 removeFrame/1 setActionTimeline/1 stepToFrame/1', 'create/0'],
  ['ColliderBody', '', ''],
  ['InputDelegate', 'isAccelerometerEnabled/0 setKeypadEnabled/1 getTouchMode/0 setAccelerometerEnabled/1 isKeypadEnabled/0 isTouchEnabled/0 setTouchPriority/1 getTouchPriority/0 setTouchEnabled/1 setTouchMode/1', ''],
  ['ComController', '', 'create/0'],
  ['DecorativeDisplay', 'getColliderDetector/0 getDisplay/0 setDisplay/1 init/0 setDisplayData/1 getDisplayData/0 setColliderDetector/1', 'create/0'],
  ['SkewFrame', 'getSkewY/0 setSkewX/1 setSkewY/1 getSkewX/0', 'create/0'],
  ['RotationSkewFrame', '', 'create/0'],
  ['ColliderFilter', '', ''],
  ['VisibleFrame', 'isVisible/0 setVisible/1', 'create/0'],
  ['PositionFrame', 'getX/0 getY/0 setPosition/1 setX/1 setY/1 getPosition/0', 'create/0'],
  ['RotationFrame', 'setRotation/1 getRotation/0', 'create/0'],
  ['ColliderDetector', 'getBone/0 getActive/0 getColliderBodyList/0 updateTransform/1 removeAll/0 init/0 setActive/1 setBone/1', 'create/0'],
  ['BatchNode', '', 'create/0'],
  ['ActionObject', 'setCurrentTime/1 pause/0 setName/1 setUnitTime/1 getTotalTime/0 getName/0 stop/0 play/0 getCurrentTime/0 removeActionNode/1 getLoop/0 initWithBinary/3 addActionNode/1 getUnitTime/0 isPlaying/0 updateToFrameByTime/1 setLoop/1 simulationActionUpdate/1', ''],
  ['AnimationData', 'getMovement/1 getMovementCount/0 addMovement/1', 'create/0'],
  ['EventFrame', 'setEvent/1 init/0 setNode/1 getEvent/0', 'create/0'],
  ['ComRender', 'getNode/0 setNode/1', 'create/0'],
  ['DisplayManager', 'getCurrentDecorativeDisplay/0 getDisplayRenderNode/0 getAnchorPointInPoints/0 setCurrentDecorativeDisplay/1 getDisplayRenderNodeType/0 removeDisplay/1 setForceChangeDisplay/1 init/1 getContentSize/0 getBoundingBox/0 addDisplay/2 containPoint/1 initDisplayList/1 changeDisplayWithIndex/2 changeDisplayWithName/2 isForceChangeDisplay/0 getDecorativeDisplayByIndex/1 getCurrentDisplayIndex/0 getAnchorPoint/0 getDecorativeDisplayList/0 isVisible/0 setVisible/1', 'create/1'],
  ['ArmatureAnimation', 'getSpeedScale/0 pause/0 setSpeedScale/1 init/1 playWithIndexes/1 play/1 gotoAndPause/1 resume/0 stop/0 update/1 getAnimationData/0 playWithIndex/1 getCurrentMovementID/0 setAnimationData/1 gotoAndPlay/1 playWithNames/1 getMovementCount/0', 'create/1'],
  ['Armature', 'getBone/1 changeBoneParent/2 setAnimation/1 getBoneAtPoint/2 getArmatureTransformDirty/0 setVersion/1 updateOffsetPoint/0 getParentBone/0 removeBone/2 getBatchNode/0 init/1 setParentBone/1 setBatchNode/1 getBlendFunc/0 setArmatureData/1 addBone/2 getArmatureData/0 boundingBox/0 getVersion/0 getAnimation/0 getOffsetPoints/0 setBlendFunc/1 getBoneDic/0', 'create/0'],
  ['ActionManager', 'stopActionByName/2 getActionByName/2 initWithBinary/4 playActionByName/2 releaseActions/0', 'destroyInstance/0 getInstance/0'],
  ['Bone', 'isTransformDirty/0 setBlendFunc/1 isIgnoreMovementBoneData/0 updateZOrder/0 getDisplayRenderNode/0 isBlendDirty/0 addChildBone/1 getWorldInfo/0 getTween/0 getParentBone/0 updateColor/0 setTransformDirty/1 getDisplayRenderNodeType/0 removeDisplay/1 setBoneData/1 init/1 setParentBone/1 addDisplay/2 setIgnoreMovementBoneData/1 getBlendFunc/0 removeFromParent/1 getColliderDetector/0 getChildArmature/0 changeDisplayWithIndex/2 changeDisplayWithName/2 setArmature/1 setBlendDirty/1 removeChildBone/2 setChildArmature/1 getNodeToArmatureTransform/0 getDisplayManager/0 getArmature/0', 'create/0'],
  ['ComAttribute', 'getFloat/1 getBool/1 getString/1 setFloat/2 setString/2 setInt/2 parse/1 getInt/1 setBool/2', 'create/0'],
  ['AlphaFrame', 'getAlpha/0 setAlpha/1', 'create/0'],
  ['Skin', 'getBone/0 getNodeToWorldTransformAR/0 getDisplayName/0 updateArmatureTransform/0 setBone/1', 'create/0 createWithSpriteFrameName/1'],
  ['AnchorPointFrame', 'setAnchorPoint/1 getAnchorPoint/0', 'create/0'],
  ['TextureFrame', 'getTextureName/0 setNode/1 setTextureName/1', 'create/0'],
  ['BaseData', 'getColor/0 setColor/1', 'create/0'],
];
const HAND_WRITTEN = {
  ArmatureAnimation: ['setMovementEventCallFunc', 'setFrameEventCallFunc'],
  ArmatureDataManager: ['addArmatureFileInfoAsync'],
  ActionManager: ['initWithDictionaryEx'],
  ColliderBody: ['getCalculatedVertexList'],
};
const WITH_CTOR = ['ComController', 'Armature'];
assertEq(TABLE.length, 40);

function parse(text) {
  return text ? text.split(' ').map((e) => { const [n, len] = e.split('/'); return [n, Number(len)]; }) : [];
}
function ownFunctions(obj, skip) {
  return Object.getOwnPropertyNames(obj)
    .filter((n) => !skip.includes(n))
    .filter((n) => { const d = Object.getOwnPropertyDescriptor(obj, n); return typeof d.value === 'function'; })
    .map((n) => [n, obj[n].length]);
}

for (const [name, methods, statics] of TABLE) {
  const C = ccs[name];
  const expected = parse(methods);
  if (WITH_CTOR.includes(name)) expected.push(['ctor', 0]);
  for (const extra of HAND_WRITTEN[name] || []) expected.push([extra, C.prototype[extra].length]);
  assertEq(ownFunctions(C.prototype, ['constructor']), expected, 'methods of ccs.' + name);
  assertEq(ownFunctions(C, ['prototype', 'length', 'name', 'extend']), parse(statics), 'statics of ccs.' + name);
}
