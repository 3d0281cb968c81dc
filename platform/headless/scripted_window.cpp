// The scripted window: pushed events played back in order, and what the engine asked of it recorded.
#include "platform/headless/scripted_window.h"

#include "platform/keymap.h"

bool ScriptedWindow::Create(const WindowDesc& desc) {
  ++create_count;
  if (fail_create) return false;
  exists_ = true;
  title = desc.title;
  fullscreen = desc.fullscreen;
  depth_bits = desc.depth_bits;
  client_width = desc.width;
  client_height = desc.height;
  return true;
}

bool ScriptedWindow::SetWindowed(int width, int height) {
  fullscreen = false;
  client_width = width;
  client_height = height;
  return true;
}

bool ScriptedWindow::SetFullscreen(const DisplayMode& mode) {
  fullscreen = true;
  client_width = mode.width;
  client_height = mode.height;
  return true;
}

bool ScriptedWindow::PollEvent(WindowEvent* event) {
  if (queue.empty() && on_empty) on_empty(*this);
  if (queue.empty()) return false;
  *event = queue.front();
  queue.pop_front();
  // The keyboard state follows the keys as the engine sees them arrive.
  if (event->type == WindowEventType::KeyDown && event->key > 0 && event->key < 256) {
    if (!(keys[event->key] & 0x80) && (event->key == vk::CAPITAL || event->key == vk::NUMLOCK || event->key == vk::SCROLL)) {
      keys[event->key] ^= 0x01;
    }
    keys[event->key] |= 0x80;
  } else if (event->type == WindowEventType::KeyUp && event->key > 0 && event->key < 256) {
    keys[event->key] &= static_cast<std::uint8_t>(~0x80);
  } else if (event->type == WindowEventType::MouseMove) {
    cursor_x = event->x;
    cursor_y = event->y;
  }
  return true;
}

void ScriptedWindow::GetKeyboardState(std::uint8_t state[256]) {
  for (int i = 0; i < 256; ++i) state[i] = keys[static_cast<size_t>(i)];
}

void ScriptedWindow::WarpCursor(int x, int y) {
  warps.emplace_back(x, y);
  cursor_x = x;
  cursor_y = y;
}

void ScriptedWindow::PushKey(int key, bool down, bool repeat) {
  WindowEvent e;
  e.type = down ? WindowEventType::KeyDown : WindowEventType::KeyUp;
  e.key = key;
  e.repeat = repeat;
  queue.push_back(e);
}

void ScriptedWindow::PushMouse(WindowEventType type, int x, int y, int button) {
  WindowEvent e;
  e.type = type;
  e.key = button;
  e.x = x;
  e.y = y;
  queue.push_back(e);
}

void ScriptedWindow::HoldKey(int key, bool held) {
  if (held) keys[static_cast<size_t>(key)] |= 0x80;
  else keys[static_cast<size_t>(key)] &= static_cast<std::uint8_t>(~0x80);
}

void ScriptedWindow::SetToggle(int key, bool on) {
  if (on) keys[static_cast<size_t>(key)] |= 0x01;
  else keys[static_cast<size_t>(key)] &= static_cast<std::uint8_t>(~0x01);
}
