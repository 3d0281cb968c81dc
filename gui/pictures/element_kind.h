// ElementKind: what a picture-set element is, and so what its object pointer
// holds (see CPicturesSet::Element). The numbers are fixed: data and
// callers compare against them.
#pragma once

enum ElementKind {
  ELEMENT_TEXTURE = 1,   // a CTexture picture
  ELEMENT_SCN = 2,       // a CSceneInstance of a scene animation
  ELEMENT_PS = 3,        // a CParticleSystem
  ELEMENT_PSB = 4,       // a CBeamParticleSystem
  ELEMENT_TEXT = 5,      // text in a CBitmapFont
  ELEMENT_MASK = 6,      // a full-screen black rectangle
  ELEMENT_BUTTON = 7,
  ELEMENT_TOUCH = 8,     // an invisible press area
  ELEMENT_CHECKBOX = 9,
  ELEMENT_SLIDER = 10,
  ELEMENT_SEQUENCE = 11, // a CPicturesSet::SequenceInfo
  ELEMENT_GHOST = 12,    // invisible, never pressed; positions other elements
};
