#pragma once
// Render: the engine's drawing layer for the windowed game.
//
//   Window        SDL2 window and its OpenGL 3.3 core context, events, swap, drawable size
//   Mesh          CPU triangles with position, normal and colour per vertex; merging parts
//   MeshBuilder   box, wedge, cylinder, sphere, quad, disc and the road ribbon
//   GpuMesh       a Mesh uploaded once (vertex array, vertex and index buffers)
//   Camera        position, rotation, field of view; world to screen
//   Renderer      the 3D frame: sun shadow map, lit pass with hemisphere light and fog,
//                 instanced draw list
//   Canvas2D      the UI pass: rectangles (rounded), pictures, text from the glyph atlas
//   Texture2D     an RGBA picture for the UI pass
//   Screenshot    back buffer to pixels and PNG
//   ShaderProgram GLSL programs with readable compile errors
//   ParticleSystem  a component that emits and moves particles (no GL needed); ParticlePresets
//                 the respawn cloud, impact sparks, wheel dust and confetti
//   ParticleRenderer  camera-facing particle quads, one batched draw after the scene pass
//   UiPainter     draws the ui module's widget tree (laid out by UiLayout) through Canvas2D;
//                 SpriteAtlas holds its pictures by name
//
// A windowed frame, after the game's Update and LateUpdate:
//   window.PollEvents(...);                 // input for the next frame
//   renderer.BeginFrame(window.drawableWidth(), window.drawableHeight());
//   renderer.Submit(...) for each visible object;
//   renderer.DrawScene(camera, environment);
//   particles.Draw(scene, camera, w, h);
//   canvas.Begin(w, h); painter.Paint(canvas, layout, &router); canvas.End();
//   (Screenshot::Save here when one is wanted: before the swap)
//   window.Swap();
//
// Conventions: the world is y-up and left-handed (Math.h), metres; colours are sRGB 0..1 with
// straight alpha; screen positions are drawable pixels from the lower-left corner. Every GPU
// object needs the window's context current, and must be destroyed before the window. Headless
// runs create none of this; nothing here runs at static initialisation.
#include "platform/render/Camera.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/GpuMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Texture2D.h"
#include "platform/render/Window.h"
