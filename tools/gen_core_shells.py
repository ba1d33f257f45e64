#!/usr/bin/env python3
"""Writes the engine class shells of the core script classes.

Reads the class and method tables in auto/jsb_core_classes.inc and
auto/jsb_core_methods.inc and the layout below, and writes one header and one
source file per engine file name listed in FILES. A shell is a polymorphic
class with the parent the class table gives, a public default constructor, the
zero-argument `create()` where scripts can call one, and stored properties for
the get/set pairs whose type is known here. Behaviour beyond that is added by
hand in the EXTRA snippets (or later in the generated files themselves).

Existing files are left alone unless --force is given: once a shell file has
grown hand-written behaviour it belongs to that file, not to this script.
"""
import os
import re
import sys
import collections

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Classes of the table that other parts of the engine define.
EXTERNAL = {
    'Node': '2d/CCNode.h', 'Scene': '2d/CCScene.h', 'Camera': '2d/CCCamera.h',
    'Component': '2d/CCComponent.h', 'ActionManager': '2d/CCActionManager.h',
    'Touch': 'base/CCTouch.h', 'EventDispatcher': 'base/CCEventDispatcher.h',
    'Director': 'base/CCDirector.h', 'Scheduler': 'base/CCScheduler.h',
    'Application': 'platform/CCApplication.h', 'GLView': 'platform/CCGLView.h',
    'FileUtils': 'platform/CCFileUtils.h',
}

# Engine file -> (description, classes). Support types that no script class
# serves are written in EXTRA and named here with a leading '+'.
FILES = collections.OrderedDict([
    ('base/CCProtocols.h', ('Interfaces of objects that draw with a texture and a blend function.',
                            ['+BlendProtocol', '+TextureProtocol'])),
    ('base/CCIMEDelegate.h', ('Interface of objects that take text from the input method.', ['+IMEDelegate'])),
    ('actions/CCAction.h', ('Action base classes, speed and follow actions.',
                            ['Action', 'FiniteTimeAction', 'Speed', 'Follow'])),
    ('actions/CCActionInterval.h', ('Actions that run over a duration.',
        ['ActionInterval', 'Sequence', 'Repeat', 'RepeatForever', 'Spawn', 'RotateTo', 'RotateBy',
         'MoveBy', 'MoveTo', 'SkewTo', 'SkewBy', 'JumpBy', 'JumpTo', 'BezierBy', 'BezierTo',
         'ScaleTo', 'ScaleBy', 'Blink', 'FadeTo', 'FadeIn', 'FadeOut', 'TintTo', 'TintBy',
         'DelayTime', 'ReverseTime', 'Animate', 'TargetedAction'])),
    ('actions/CCActionInstant.h', ('Actions that happen at once.',
        ['ActionInstant', 'Show', 'Hide', 'ToggleVisibility', 'RemoveSelf', 'FlipX', 'FlipY',
         'Place', 'CallFunc', 'CallFuncN'])),
    ('actions/CCActionEase.h', ('Actions that change the pace of an inner action.',
        ['ActionEase', 'EaseRateAction', 'EaseIn', 'EaseOut', 'EaseInOut',
         'EaseExponentialIn', 'EaseExponentialOut', 'EaseExponentialInOut',
         'EaseSineIn', 'EaseSineOut', 'EaseSineInOut',
         'EaseElastic', 'EaseElasticIn', 'EaseElasticOut', 'EaseElasticInOut',
         'EaseBounce', 'EaseBounceIn', 'EaseBounceOut', 'EaseBounceInOut',
         'EaseBackIn', 'EaseBackOut', 'EaseBackInOut', 'EaseBezierAction',
         'EaseQuadraticActionIn', 'EaseQuadraticActionOut', 'EaseQuadraticActionInOut',
         'EaseQuarticActionIn', 'EaseQuarticActionOut', 'EaseQuarticActionInOut',
         'EaseQuinticActionIn', 'EaseQuinticActionOut', 'EaseQuinticActionInOut',
         'EaseCircleActionIn', 'EaseCircleActionOut', 'EaseCircleActionInOut',
         'EaseCubicActionIn', 'EaseCubicActionOut', 'EaseCubicActionInOut'])),
    ('actions/CCActionCamera.h', ('Camera actions.', ['ActionCamera', 'OrbitCamera'])),
    ('actions/CCActionCatmullRom.h', ('Spline movements and their control points.',
        ['+PointArray', 'CardinalSplineTo', 'CardinalSplineBy', 'CatmullRomTo', 'CatmullRomBy'])),
    ('actions/CCActionProgressTimer.h', ('Actions that drive a progress timer.', ['ProgressTo', 'ProgressFromTo'])),
    ('actions/CCActionTween.h', ('An action that tweens a named property.', ['ActionTween'])),
    ('actions/CCActionGrid.h', ('Grid action bases and grid control actions.',
        ['GridAction', 'Grid3DAction', 'TiledGrid3DAction', 'StopGrid', 'ReuseGrid'])),
    ('actions/CCActionGrid3D.h', ('Effects on a three-dimensional grid.',
        ['Waves3D', 'FlipX3D', 'FlipY3D', 'Lens3D', 'Ripple3D', 'Shaky3D', 'Liquid', 'Waves', 'Twirl'])),
    ('actions/CCActionTiledGrid.h', ('Effects on a grid of tiles.',
        ['ShakyTiles3D', 'ShatteredTiles3D', 'ShuffleTiles', 'FadeOutTRTiles', 'FadeOutBLTiles',
         'FadeOutUpTiles', 'FadeOutDownTiles', 'TurnOffTiles', 'WavesTiles3D', 'JumpTiles3D',
         'SplitRows', 'SplitCols'])),
    ('actions/CCActionPageTurn3D.h', ('The page-turn effect.', ['PageTurn3D'])),
    ('2d/CCAnimation.h', ('Sprite-frame animations.', ['AnimationFrame', 'Animation'])),
    ('2d/CCComponentContainer.h', ('The components of a node.', ['ComponentContainer'])),
    ('2d/CCAnimationCache.h', ('The shared cache of named animations.', ['AnimationCache'])),
    ('2d/CCAtlasNode.h', ('A node drawn from a texture atlas.', ['AtlasNode'])),
    ('2d/CCTileMapAtlas.h', ('A tile map read from an image.', ['TileMapAtlas'])),
    ('2d/CCClippingNode.h', ('A node that clips its children with a stencil.', ['ClippingNode'])),
    ('2d/CCDrawNode.h', ('A node that draws primitives.', ['DrawNode'])),
    ('2d/CCGrid.h', ('Grids that nodes draw through.', ['GridBase', 'Grid3D', 'TiledGrid3D'])),
    ('2d/CCLabel.h', ('The label.', ['Label'])),
    ('2d/CCLabelAtlas.h', ('A label drawn from a character map.', ['LabelAtlas'])),
    ('2d/CCLabelBMFont.h', ('A label drawn from a bitmap font.', ['LabelBMFont'])),
    ('2d/CCLabelTTF.h', ('A label drawn from a TrueType or system font.', ['LabelTTF'])),
    ('2d/CCLayer.h', ('Layers.', ['Layer', '__LayerRGBA', 'LayerColor', 'LayerGradient', 'LayerMultiplex'])),
    ('2d/CCMenuItem.h', ('Menu items.',
        ['MenuItem', 'MenuItemLabel', 'MenuItemAtlasFont', 'MenuItemFont', 'MenuItemSprite',
         'MenuItemImage', 'MenuItemToggle'])),
    ('2d/CCMenu.h', ('The menu.', ['Menu'])),
    ('2d/CCMotionStreak.h', ('A fading trail behind a moving node.', ['MotionStreak'])),
    ('2d/CCNodeGrid.h', ('A node that draws its children through a grid.', ['NodeGrid'])),
    ('2d/CCNodeRGBA.h', ('The colour node kept for older scripts.', ['__NodeRGBA'])),
    ('2d/CCParallaxNode.h', ('A node whose children move with parallax.', ['ParallaxNode'])),
    ('2d/CCProtectedNode.h', ('A node with a second, protected child list.', ['ProtectedNode'])),
    ('2d/CCProgressTimer.h', ('A node that shows a sprite partly, as progress.', ['ProgressTimer'])),
    ('2d/CCRenderTexture.h', ('A node that renders into a texture.', ['RenderTexture'])),
    ('2d/CCParticleSystem.h', ('The particle emitter.', ['ParticleSystem'])),
    ('2d/CCParticleSystemQuad.h', ('The particle emitter drawn with quads.', ['ParticleSystemQuad'])),
    ('2d/CCParticleExamples.h', ('Ready-made particle effects.',
        ['ParticleFire', 'ParticleFireworks', 'ParticleSun', 'ParticleGalaxy', 'ParticleFlower',
         'ParticleMeteor', 'ParticleSpiral', 'ParticleExplosion', 'ParticleSmoke', 'ParticleSnow',
         'ParticleRain'])),
    ('2d/CCParticleBatchNode.h', ('A node that draws many emitters with one texture.', ['ParticleBatchNode'])),
    ('2d/CCSpriteFrame.h', ('A rectangle of a texture.', ['SpriteFrame'])),
    ('2d/CCSprite.h', ('The sprite.', ['Sprite'])),
    ('2d/CCSpriteBatchNode.h', ('A node that draws many sprites with one texture.', ['SpriteBatchNode'])),
    ('2d/CCSpriteFrameCache.h', ('The shared cache of sprite frames.', ['SpriteFrameCache'])),
    ('2d/CCTMXXMLParser.h', ('Tile map descriptions.', ['TMXLayerInfo', 'TMXTilesetInfo', 'TMXMapInfo'])),
    ('2d/CCTMXObjectGroup.h', ('A group of tile map objects.', ['TMXObjectGroup'])),
    ('2d/CCTMXLayer.h', ('A layer of a tile map.', ['TMXLayer'])),
    ('2d/CCTMXTiledMap.h', ('A tile map.', ['TMXTiledMap'])),
    ('2d/CCTextFieldTTF.h', ('A text field.', ['TextFieldTTF'])),
    ('2d/CCTransition.h', ('Scene transitions.',
        ['TransitionScene', '+TransitionEaseScene', 'TransitionSceneOriented', 'TransitionRotoZoom',
         'TransitionJumpZoom', 'TransitionMoveInL', 'TransitionMoveInR', 'TransitionMoveInT',
         'TransitionMoveInB', 'TransitionSlideInL', 'TransitionSlideInR', 'TransitionSlideInB',
         'TransitionSlideInT', 'TransitionShrinkGrow', 'TransitionFlipX', 'TransitionFlipY',
         'TransitionFlipAngular', 'TransitionZoomFlipX', 'TransitionZoomFlipY',
         'TransitionZoomFlipAngular', 'TransitionFade', 'TransitionCrossFade',
         'TransitionTurnOffTiles', 'TransitionSplitCols', 'TransitionSplitRows', 'TransitionFadeTR',
         'TransitionFadeBL', 'TransitionFadeUp', 'TransitionFadeDown'])),
    ('2d/CCTransitionPageTurn.h', ('The page-turn transition.', ['TransitionPageTurn'])),
    ('2d/CCTransitionProgress.h', ('Progress wipe transitions.',
        ['TransitionProgress', 'TransitionProgressRadialCCW', 'TransitionProgressRadialCW',
         'TransitionProgressHorizontal', 'TransitionProgressVertical', 'TransitionProgressInOut',
         'TransitionProgressOutIn'])),
    ('base/CCEvent.h', ('The event base class.', ['Event'])),
    ('base/CCEventCustom.h', ('An event with a name.', ['EventCustom'])),
    ('base/CCEventMouse.h', ('A mouse event.', ['EventMouse'])),
    ('base/CCEventTouch.h', ('A touch event.', ['EventTouch'])),
    ('base/CCEventAcceleration.h', ('An accelerometer event.', ['EventAcceleration'])),
    ('base/CCEventFocus.h', ('A focus change event.', ['EventFocus'])),
    ('base/CCEventListener.h', ('The event listener base class.', ['EventListener'])),
    ('base/CCEventListenerCustom.h', ('A listener of named events.', ['EventListenerCustom'])),
    ('base/CCEventListenerKeyboard.h', ('A keyboard listener.', ['EventListenerKeyboard'])),
    ('base/CCEventListenerMouse.h', ('A mouse listener.', ['EventListenerMouse'])),
    ('base/CCEventListenerTouch.h', ('Touch listeners.', ['EventListenerTouchOneByOne', 'EventListenerTouchAllAtOnce'])),
    ('base/CCEventListenerAcceleration.h', ('An accelerometer listener.', ['EventListenerAcceleration'])),
    ('base/CCEventListenerFocus.h', ('A focus listener.', ['EventListenerFocus'])),
    ('base/CCConfiguration.h', ('The engine configuration.', ['Configuration'])),
    ('platform/CCDevice.h', ('Device services.', ['Device'])),
    ('platform/CCSAXParser.h', ('The SAX parser front.', ['SAXParser'])),
    ('platform/CCImage.h', ('A decoded image.', ['+Image'])),
    ('renderer/CCTexture2D.h', ('A texture.', ['Texture2D'])),
    ('renderer/CCTextureAtlas.h', ('Quads of one texture.', ['+TextureAtlas'])),
    ('renderer/CCTextureCache.h', ('The texture cache.', ['TextureCache'])),
    ('renderer/CCGLProgram.h', ('A shader program.', ['+Uniform', '+VertexAttrib', 'GLProgram'])),
    ('renderer/CCGLProgramCache.h', ('The shared cache of shader programs.', ['GLProgramCache'])),
    ('renderer/CCGLProgramState.h', ('Uniform and attribute values of a shader program.', ['GLProgramState'])),
    ('physics/CCPhysicsBody.h', ('A physics body (no physics engine behind it here).', ['+PhysicsBody'])),
    ('physics/CCPhysicsWorld.h', ('A physics world (no physics engine behind it here).', ['+PhysicsWorld'])),
    ('audio/SimpleAudioEngine.h', ('The simple audio engine.', ['SimpleAudioEngine'])),
])

# Property types by engine name (getX/isX + setX); per-class entries win.
PTYPE = {
    'AdditionalKerning': 'float', 'AlphaThreshold': 'float', 'Amplitude': 'float',
    'AmplitudeRate': 'float', 'Angle': 'float', 'AngleVar': 'float', 'Animation': 'Animation*',
    'AtlasIndex': 'int', 'AutoDraw': 'bool', 'AutoRemoveOnFinish': 'bool', 'BMFontFilePath': 'std::string',
    'BarChangeRate': 'Vec2', 'BlendAdditive': 'bool', 'BlendFunc': 'BlendFunc', 'BoundarySet': 'bool',
    'Center': 'Vec3', 'Eye': 'Vec3', 'Up': 'Vec3', 'ClearColor': 'Color4F', 'ClearDepth': 'float',
    'ClearFlags': 'unsigned int', 'ClearStencil': 'int', 'ClipMarginEnabled': 'bool',
    'ColorSpaceHolder': 'Color3B', 'CompressedInterpolation': 'bool', 'CurrentString': 'std::string',
    'DelayPerUnit': 'float', 'DelayUnits': 'float', 'Dimensions': 'Size', 'Dirty': 'bool',
    'DisabledColor': 'Color3B', 'DisabledImage': 'Node*', 'NormalImage': 'Node*', 'SelectedImage': 'Node*',
    'Duration': 'float', 'EffectsVolume': 'float', 'BackgroundMusicVolume': 'float', 'EmissionRate': 'float',
    'EmitterMode': 'int', 'Enabled': 'bool', 'EndColor': 'Color4F', 'EndColorVar': 'Color4F',
    'StartColor': 'Color4F', 'StartColorVar': 'Color4F', 'EndOpacity': 'GLubyte', 'StartOpacity': 'GLubyte',
    'EndRadius': 'float', 'EndRadiusVar': 'float', 'EndSize': 'float', 'EndSizeVar': 'float',
    'EndSpin': 'float', 'EndSpinVar': 'float', 'EventCode': 'int', 'FastMode': 'bool',
    'FlippedX': 'bool', 'FlippedY': 'bool', 'FntFile': 'std::string', 'FontName': 'std::string',
    'FontNameObj': 'std::string', 'FontSize': 'float', 'FontSizeObj': 'int', 'ForcedTarget': 'Node*',
    'Frames': 'Vector<AnimationFrame*>', 'Gravity': 'Vec2', 'GridSize': 'Size', 'GroupName': 'std::string',
    'Height': 'float', 'Width': 'float', 'InnerAction': 'ActionInterval*', 'Inverted': 'bool',
    'Label': 'Node*', 'LayerAttribs': 'int', 'LayerName': 'std::string', 'LayerOrientation': 'int',
    'LayerSize': 'Size', 'LensEffect': 'float', 'Life': 'float', 'LifeVar': 'float', 'LineHeight': 'float',
    'Loops': 'unsigned int', 'MapOrientation': 'int', 'MapSize': 'Size', 'MapTileSize': 'Size',
    'MaxLineWidth': 'float', 'MaxS': 'float', 'MaxT': 'float', 'Midpoint': 'Vec2', 'MouseButton': 'int',
    'Name': 'std::string', 'NeedDepthTestForBlit': 'bool', 'ObjectGroups': 'Vector<TMXObjectGroup*>',
    'Objects': 'ValueVector', 'Offset': 'Vec2', 'OffsetInPixels': 'Vec2', 'OpacityModifyRGB': 'bool',
    'Orientation': 'int', 'OriginalSize': 'Size', 'OriginalSizeInPixels': 'Size', 'OriginalTarget': 'Node*',
    'Target': 'Node*', 'ParentElement': 'int', 'ParentGID': 'int', 'Percentage': 'float', 'Period': 'float',
    'PlaceHolder': 'std::string', 'PosVar': 'Vec2', 'Position': 'Vec2', 'PositionOffset': 'Vec2',
    'PositionType': 'int', 'Properties': 'ValueMap', 'QuadsToDraw': 'ssize_t', 'RadialAccel': 'float',
    'RadialAccelVar': 'float', 'Rate': 'float', 'Rect': 'Rect', 'RectInPixels': 'Rect',
    'RestoreOriginalFrame': 'bool', 'ReuseGrid': 'int', 'ReverseDirection': 'bool',
    'RotatePerSecond': 'float', 'RotatePerSecondVar': 'float', 'Rotated': 'bool', 'RotationIsDir': 'bool',
    'SecureTextEntry': 'bool', 'SelectedIndex': 'unsigned int', 'SourcePosition': 'Vec2', 'Speed': 'float',
    'SpeedVar': 'float', 'Sprite': 'Sprite*', 'SpriteFrame': 'SpriteFrame*', 'StartRadius': 'float',
    'StartRadiusVar': 'float', 'StartSize': 'float', 'StartSizeVar': 'float', 'StartSpin': 'float',
    'StartSpinVar': 'float', 'StartingPositionInitialized': 'bool', 'Stencil': 'Node*', 'Step': 'Vec2',
    'StoringCharacters': 'bool', 'String': 'std::string', 'SwallowTouches': 'bool',
    'SystemFontName': 'std::string', 'SystemFontSize': 'float', 'TMXFileName': 'std::string',
    'Tag': 'int', 'TangentialAccel': 'float', 'TangentialAccelVar': 'float', 'TextColor': 'Color4B',
    'Texture': 'Texture2D*', 'TextureFlipped': 'bool', 'TextureRect': 'Rect', 'TileProperties': 'ValueMapIntKey',
    'TileSet': 'TMXTilesetInfo*', 'TileSize': 'Size', 'Tilesets': 'Vector<TMXTilesetInfo*>',
    'Layers': 'Vector<TMXLayerInfo*>', 'TimeScale': 'float', 'TotalParticles': 'int', 'UserInfo': 'ValueMap',
    'Vector': 'Vec2', 'VerticalAlignment': 'TextVAlignment', 'HorizontalAlignment': 'TextHAlignment',
    'Active': 'bool', 'Owner': 'Node*', 'BatchNode': 'ParticleBatchNode*', 'GLProgram': 'GLProgram*',
    'TextDefinition': 'FontDefinition', 'Type': 'int',
}
PTYPE_CLASS = {
    ('Sprite', 'BatchNode'): 'SpriteBatchNode*', ('Sprite', 'AtlasIndex'): 'ssize_t',
    ('ProgressTimer', 'Type'): 'ProgressTimer::Type', ('Label', 'TextColor'): 'Color4B',
    ('MenuItemToggle', 'SelectedIndex'): 'unsigned int', ('TMXLayer', 'Properties'): 'ValueMap',
    ('Speed', 'InnerAction'): 'ActionInterval*', ('Label', 'Width'): 'float',
    ('Animation', 'Frames'): 'Vector<AnimationFrame*>', ('GLProgramState', 'GLProgram'): 'GLProgram*',
    ('TextFieldTTF', 'ColorSpaceHolder'): 'Color3B', ('MenuItemLabel', 'Label'): 'Node*',
    ('ActionCamera', 'Eye'): 'Vec3',
}
# Property defaults (C++ initialisers) where zero is not the natural value.
PDEFAULT = {
    'Tag': '-1', 'AmplitudeRate': '1.0f', 'Enabled': 'true', 'BlendFunc': 'BlendFunc::ALPHA_PREMULTIPLIED',
    'Period': '0.3f', 'Speed': '1.0f', 'Rate': '1.0f', 'TotalParticles': '0', 'Loops': '1',
    'EndOpacity': '255', 'StartOpacity': '255', 'BackgroundMusicVolume': '1.0f', 'EffectsVolume': '1.0f',
    'TimeScale': '1.0f', 'DelayUnits': '1.0f', 'OpacityModifyRGB': 'false', 'SwallowTouches': 'false',
    'Midpoint': 'Vec2(0.5f, 0.5f)', 'BarChangeRate': 'Vec2(1.0f, 1.0f)', 'DisabledColor': 'Color3B(126, 126, 126)',
    'Up': 'Vec3(0.0f, 1.0f, 0.0f)', 'Eye': 'Vec3(0.0f, 0.0f, 1.0f)',
    'ColorSpaceHolder': 'Color3B(127, 127, 127)', 'TextColor': 'Color4B::WHITE', 'VerticalAlignment': 'TextVAlignment::TOP',
    'HorizontalAlignment': 'TextHAlignment::LEFT', 'LensEffect': '0.7f', 'ClearColor': 'Color4F(0, 0, 0, 0)',
    'ClearDepth': '1.0f', 'Type': '0', 'Rotated': 'false', 'Vector': 'Vec2(0.0f, -1.0f)',
}
# Properties that a class declares by hand in EXTRA (or that an ancestor outside
# the generated set owns) and so must not be generated.
SKIP_PROPS = {
    'MotionStreak': {'Texture', 'BlendFunc'}, 'TextFieldTTF': {'ColorSpaceHolder', 'PlaceHolder'},
    'Speed': {'InnerAction'}, 'Repeat': {'InnerAction'}, 'RepeatForever': {'InnerAction'},
    'ActionInterval': {'AmplitudeRate'}, 'Label': {'String'}, 'LabelTTF': {'String'},
    'LabelBMFont': {'String'}, 'LabelAtlas': {'String'}, 'MenuItemLabel': {'String', 'Label'},
    'MenuItemFont': {'FontNameObj', 'FontSizeObj'}, 'Action': {'Tag', 'Target', 'OriginalTarget'},
    'FiniteTimeAction': {'Duration'}, 'EventListener': {'Enabled'}, 'Event': set(),
    'SpriteBatchNode': {'Texture', 'BlendFunc'}, 'Sprite': {'Texture', 'BlendFunc', 'SpriteFrame'},
    'ParticleSystem': {'Texture', 'BlendFunc'}, 'AtlasNode': {'Texture', 'BlendFunc'},
    'ParticleBatchNode': {'Texture', 'BlendFunc'}, 'TMXLayer': {'TileSet'},
    'GridBase': {'Active'}, 'TransitionScene': set(),
}
# Amplitude accessors that the grid effects declare themselves.
OWN_AMPLITUDE = {'Twirl', 'Waves3D', 'Waves', 'WavesTiles3D', 'Ripple3D', 'JumpTiles3D', 'Liquid'}

SECOND_BASES = {
    'MotionStreak': ['TextureProtocol'], 'TextFieldTTF': ['IMEDelegate'],
    'TransitionMoveInL': ['TransitionEaseScene'], 'TransitionSlideInL': ['TransitionEaseScene'],
    'TransitionShrinkGrow': ['TransitionEaseScene'], 'TransitionTurnOffTiles': ['TransitionEaseScene'],
    'TransitionSplitCols': ['TransitionEaseScene'], 'TransitionFadeTR': ['TransitionEaseScene'],
}

# Header-only includes a file needs beyond its parents' headers.
FILE_INCLUDES = {
    'base/CCEventAcceleration.h': ['base/ccTypes.h'],
    'actions/CCAction.h': ['base/CCRef.h', 'math/CCGeometry.h'],
    'base/CCEvent.h': ['base/CCRef.h'],
    'base/CCEventListener.h': ['base/CCRef.h', '<functional>', '<string>'],
    '2d/CCAnimation.h': ['base/CCRef.h', 'base/CCVector.h', 'base/CCValue.h'],
    '2d/CCTMXXMLParser.h': ['base/CCRef.h', 'base/CCVector.h', 'base/CCValue.h', 'math/CCGeometry.h', '2d/CCTMXObjectGroup.h'],
    '2d/CCTMXObjectGroup.h': ['base/CCRef.h', 'base/CCValue.h', 'math/CCGeometry.h'],
    '2d/CCSpriteFrame.h': ['base/CCRef.h', 'math/CCGeometry.h'],
    '2d/CCGrid.h': ['base/CCRef.h', 'math/CCGeometry.h'],
    'renderer/CCTexture2D.h': ['base/CCRef.h', 'base/ccTypes.h', 'math/CCGeometry.h'],
    'renderer/CCGLProgram.h': ['base/CCRef.h', '<string>', '<unordered_map>'],
    'renderer/CCGLProgramState.h': ['base/CCRef.h', '<string>'],
    'audio/SimpleAudioEngine.h': ['<string>', '<map>', '<set>'],
    'base/CCProtocols.h': ['base/ccTypes.h'],
    '2d/CCAnimationCache.h': ['base/CCMap.h', '2d/CCAnimation.h'],
    '2d/CCSpriteFrameCache.h': ['base/CCMap.h', '2d/CCSpriteFrame.h'],
    'renderer/CCGLProgramCache.h': ['base/CCMap.h', 'renderer/CCGLProgram.h'],
    'renderer/CCTextureCache.h': ['base/CCMap.h', 'renderer/CCTexture2D.h'],
    '2d/CCTMXTiledMap.h': ['2d/CCTMXObjectGroup.h'],
    'actions/CCActionInstant.h': ['<functional>'],
    'base/CCEventTouch.h': ['<vector>'],
    'base/CCEventListenerTouch.h': ['<functional>', '<vector>'],
    'base/CCConfiguration.h': ['base/CCValue.h'],
}

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from core_shell_extras import EXTRA, EXTRA_CPP, FILE_PREAMBLE  # noqa: E402


def load_tables():
    classes = []
    text = open(os.path.join(ROOT, 'auto/jsb_core_classes.inc')).read()
    for native, script, parent, kind in re.findall(
            r'^LV_CORE_CLASS\((\S+), "(\w+)", (\S+), (\w+)\)', text, re.M):
        classes.append((native.split('::')[-1], script, None if parent == 'LV_NO_PARENT' else parent.split('::')[-1], kind))
    methods = collections.defaultdict(list)
    text = open(os.path.join(ROOT, 'auto/jsb_core_methods.inc')).read()
    for native, script, fn, nargs, table in re.findall(
            r'^LV_CORE_METHOD\((\S+), "(\w+)", (\w+), (\d+), (\w+)\)', text, re.M):
        cls = native.split('::')[-1]
        engine = fn[len('js_cocos2dx_' + cls + '_'):]
        methods[cls].append((script, engine, int(nargs), table == 'LV_STATIC'))
    return classes, methods


def ns_of(cls):
    return 'CocosDenshion' if cls == 'SimpleAudioEngine' else 'cocos2d'


def main():
    force = '--force' in sys.argv
    classes, methods = load_tables()
    info = {c[0]: c for c in classes}
    order = {c[0]: i for i, c in enumerate(classes)}
    where = dict((c, f) for f, (_, cl) in FILES.items() for c in cl if not c.startswith('+'))
    where.update({c[1:]: f for f, (_, cl) in FILES.items() for c in cl if c.startswith('+')})
    where.update(EXTERNAL)
    missing = [c for c in info if c not in where]
    if missing:
        sys.exit('classes without a file: %s' % missing)

    def ancestors(c):
        out = []
        p = info[c][2] if c in info else None
        while p:
            out.append(p)
            p = info[p][2] if p in info else None
        return out

    def engine_names(c):
        return {e for (_, e, _, st) in methods.get(c, []) if not st}

    def is_node(c):
        return c == 'Node' or 'Node' in ancestors(c)

    # what ancestors already answer (Node's own accessors come from its header)
    node_header = open(os.path.join(ROOT, 'engine', EXTERNAL['Node'])).read()
    node_names = set(re.findall(r'\b((?:get|set|is)\w+)\s*\(', node_header))

    def props_of(c):
        names = engine_names(c)
        inherited = set()
        for a in ancestors(c):
            inherited |= engine_names(a)
            if a == 'Node':
                inherited |= node_names
        out = []
        nargs = {e: n for (_, e, n, st) in methods.get(c, []) if not st}
        for e in sorted(names):
            m = re.match(r'set(\w+)$', e)
            if not m:
                continue
            p = m.group(1)
            getter = 'get' + p if 'get' + p in names else ('is' + p if 'is' + p in names else None)
            if not getter or nargs.get(e) != 1 or nargs.get(getter) != 0:
                continue
            if p in SKIP_PROPS.get(c, ()):
                continue
            if p.startswith('Amplitude') and c in OWN_AMPLITUDE:
                pass
            elif e in inherited or getter in inherited:
                continue
            t = PTYPE_CLASS.get((c, p)) or PTYPE.get(p)
            if not t:
                continue
            out.append((p, t, getter))
        return out

    generated = []
    for fname, (desc, cls_list) in FILES.items():
        real = [c for c in cls_list if not c.startswith('+')]
        real.sort(key=lambda c: order[c])
        # keep support types at the place the list gives them, classes in registration order
        seq = []
        support = {c[1:] for c in cls_list if c.startswith('+')}
        it = iter(real)
        for c in cls_list:
            seq.append(c[1:] if c.startswith('+') else next(it))
        includes = ['base/lv_core_forward.h']
        for inc in FILE_INCLUDES.get(fname, []):
            includes.append(inc)
        for c in seq:
            for base in ([info[c][2]] if c in info and info[c][2] else []) + SECOND_BASES.get(c, []):
                f = where[base]
                if f != fname and f not in includes:
                    includes.append(f)
        if any(is_node(c) for c in seq if c in info) and '2d/CCNode.h' not in includes:
            includes.append('2d/CCNode.h')
        h = ['#pragma once', '// ' + desc,
             '// Shells generated by tools/gen_core_shells.py, then kept by hand.']
        for inc in includes:
            h.append('#include %s' % (inc if inc.startswith('<') else '"%s"' % inc))
        h.append('')
        cpp = ['#include "%s"' % fname, '#include "base/lv_core_shells.h"', '']
        cur_ns = None
        pre = FILE_PREAMBLE.get(fname)
        for c in seq:
            ns = ns_of(c)
            if ns != cur_ns:
                if cur_ns:
                    h.append('} // namespace %s' % cur_ns)
                    h.append('')
                h.append('namespace %s {' % ns)
                if ns == 'CocosDenshion':
                    h.append('using cocos2d::Ref;')
                h.append('')
                if pre and cur_ns is None:
                    h.append(pre.rstrip())
                    h.append('')
                cur_ns = ns
            if c in support:
                h.append(EXTRA[c].rstrip())
                h.append('')
                if c in EXTRA_CPP:
                    cpp.append('namespace %s {' % ns)
                    cpp.append(EXTRA_CPP[c].rstrip())
                    cpp.append('} // namespace %s' % ns)
                    cpp.append('')
                continue
            parent = info[c][2]
            bases = ([('public ' + parent)] if parent else ['public Ref']) + ['public ' + b for b in SECOND_BASES.get(c, [])]
            h.append('class %s : %s {' % (c, ', '.join(bases)))
            h.append('public:')
            creates = [n for (s, e, n, st) in methods.get(c, []) if st and e == 'create']
            body = EXTRA.get(c, '')
            if creates and min(creates) == 0 and 'create()' not in body:
                h.append('    static %s* create();' % c)
                if is_node(c):
                    cpp.append('%s::%s* %s::%s::create() {\n    auto* ret = new (std::nothrow) %s();\n'
                               '    if (ret && ret->init()) {\n        ret->autorelease();\n        return ret;\n    }\n'
                               '    delete ret;\n    return nullptr;\n}\n' % (ns, c, ns, c, c))
                else:
                    cpp.append('%s::%s* %s::%s::create() {\n    auto* ret = new (std::nothrow) %s();\n'
                               '    if (ret) ret->autorelease();\n    return ret;\n}\n' % (ns, c, ns, c, c))
            if not re.search(r'^\s+(?:explicit\s+)?%s\(' % c, body, re.M):
                h.append('    %s() {}' % c)
            props = [(p, t, g) for (p, t, g) in props_of(c)
                     if not re.search(r'\b(?:set%s|%s)\(' % (p, g), body)]
            ptr_props = [p for p in props if p[1].endswith('*')]
            if not re.search(r'~%s\(' % c, body):
                h.append('    ~%s() override;' % c)
                rel = ''.join('    if (_%s) _%s->release();\n' % (lc(p), lc(p)) for (p, t, g) in ptr_props)
                cpp.append('%s::%s::~%s() {\n%s}\n' % (ns, c, c, rel))
            if body:
                h.append(body.rstrip('\n'))
                if 'protected:' in body or 'private:' in body:
                    h.append('')
                    h.append('public:')
            for (p, t, g) in props:
                f = '_' + lc(p)
                virt = 'virtual '
                if t.endswith('*'):
                    h.append('    %s%s %s() const { return %s; }' % (virt, t, g, f))
                    h.append('    // Retains the new value, releases the old one.')
                    h.append('    %svoid set%s(%s value);' % (virt, p, t))
                    cpp.append('void %s::%s::set%s(%s value) {\n    if (value) value->retain();\n'
                               '    if (%s) %s->release();\n    %s = value;\n}\n' % (ns, c, p, t, f, f, f))
                elif is_small(t):
                    h.append('    %s%s %s() const { return %s; }' % (virt, t, g, f))
                    h.append('    %svoid set%s(%s value) { %s = value; }' % (virt, p, t, f))
                else:
                    h.append('    %sconst %s& %s() const { return %s; }' % (virt, t, g, f))
                    h.append('    %svoid set%s(const %s& value) { %s = value; }' % (virt, p, t, f))
            if props:
                h.append('')
                h.append('protected:')
                for (p, t, g) in props:
                    init = PDEFAULT.get(p)
                    if init is None:
                        init = 'nullptr' if t.endswith('*') else ('' if not is_small(t) else ('false' if t == 'bool' else '0'))
                    h.append('    %s _%s%s;' % (t, lc(p), '{%s}' % init if init else ''))
            h.append('};')
            h.append('')
            if c in EXTRA_CPP:
                cpp.append('namespace %s {' % ns)
                cpp.append(EXTRA_CPP[c].rstrip())
                cpp.append('} // namespace %s' % ns)
                cpp.append('')
        h.append('} // namespace %s' % cur_ns)
        write(os.path.join(ROOT, 'engine', fname), '\n'.join(h) + '\n', force)
        write(os.path.join(ROOT, 'engine', fname[:-2] + '.cpp'), '\n'.join(cpp) + '\n', force)
        generated.append(fname)
    fwd = ['#pragma once', '// Forward declarations of the engine classes the shells name (generated list).',
           '#include <sys/types.h>', '#include <string>', '#include "base/CCRef.h"', '#include "base/ccTypes.h"',
           '#include "base/CCValue.h"', '#include "base/CCVector.h"', '#include "math/CCGeometry.h"',
           '#include "math/Vec2.h"', '#include "math/Vec3.h"', '',
           'typedef unsigned char GLubyte;', 'typedef unsigned char GLboolean;', 'typedef unsigned int GLenum;',
           'typedef unsigned int GLuint;', 'typedef int GLint;', 'typedef int GLsizei;', 'typedef float GLfloat;', '',
           'namespace cocos2d {']
    names = sorted(set(c for c in where if ns_of(c) == 'cocos2d' and c not in ('Uniform', 'VertexAttrib')))
    fwd += ['class %s;' % c for c in names] + ['struct Uniform;', 'struct VertexAttrib;', 'class Renderer;',
            'namespace ui {', 'class Widget;', '} // namespace ui', '} // namespace cocos2d',
            'namespace CocosDenshion {', 'class SimpleAudioEngine;', '} // namespace CocosDenshion']
    write(os.path.join(ROOT, 'engine/base/lv_core_forward.h'), '\n'.join(fwd) + '\n', True)
    allh = ['#pragma once', '// Every class shell of the core script classes (generated list).']
    allh += ['#include "%s"' % f for f in generated]
    write(os.path.join(ROOT, 'engine/base/lv_core_shells.h'), '\n'.join(allh) + '\n', True)


def lc(p):
    return p[0].lower() + p[1:]


def is_small(t):
    return t in ('int', 'float', 'bool', 'unsigned int', 'GLubyte', 'ssize_t', 'double', 'long') or \
        t.endswith('*') or t in ('TextVAlignment', 'TextHAlignment', 'ProgressTimer::Type')


def write(path, text, force):
    if os.path.exists(path) and not force:
        if open(path).read() != text:
            print('kept (use --force to overwrite): %s' % os.path.relpath(path, ROOT))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


if __name__ == '__main__':
    main()
