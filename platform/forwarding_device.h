// ForwardingDevice: an IGraphicsDevice that hands every call to another one.
// Tests and benchmarks derive from it to watch or change a few calls of a
// real device (where it is created, what happens around Present) and leave
// the rest alone:
//
//   class TimedDevice final : public ForwardingDevice {
//    public:
//     using ForwardingDevice::ForwardingDevice;
//     void Present() override { Stamp(); ForwardingDevice::Present(); }
//   };
//
// It owns nothing: the inner device outlives it.
#pragma once

#include "platform/graphics_device.h"

// Passes each device call straight to the wrapped device and returns its answer unchanged. It
// keeps no state besides the pointer, so handles, lost status and error codes are the inner
// device's own. A derived class overrides the calls it cares about and calls the base version to
// go on to the real device. It sees only calls made through the wrapper, not those the inner
// device makes on itself. A pure virtual added to IGraphicsDevice needs a forward here too, or
// this class becomes abstract.
class ForwardingDevice : public IGraphicsDevice {
 public:
  // The pointer must not be null: the forwards use it without a check.
  explicit ForwardingDevice(IGraphicsDevice* inner) : inner_(inner) {}

  AdapterInfo Info() override { return inner_->Info(); }
  bool GetDesktopMode(VideoMode* m) override { return inner_->GetDesktopMode(m); }
  std::vector<VideoMode> DisplayModes() override { return inner_->DisplayModes(); }
  DeviceCaps Caps() override { return inner_->Caps(); }
  bool Create(IWindow* w, const DeviceParams& p) override { return inner_->Create(w, p); }
  DeviceStatus Test() override { return inner_->Test(); }
  // Nothing is cached here, so a reset leaves nothing to rebuild in the wrapper.
  bool Reset(const DeviceParams& p) override { return inner_->Reset(p); }
  void Release() override { inner_->Release(); }
  bool Exists() const override { return inner_->Exists(); }
  std::uint32_t LastError() const override { return inner_->LastError(); }
  bool CreateVertexBuffer(int n) override { return inner_->CreateVertexBuffer(n); }
  bool CreateIndexBuffer(const std::uint16_t* i, int n) override { return inner_->CreateIndexBuffer(i, n); }
  void ReleaseBuffers() override { inner_->ReleaseBuffers(); }
  void BeginScene() override { inner_->BeginScene(); }
  void EndScene() override { inner_->EndScene(); }
  void Present() override { inner_->Present(); }
  bool SetRenderTarget(std::uint32_t t, std::uint32_t d) override { return inner_->SetRenderTarget(t, d); }
  void Clear(std::uint32_t c, bool d) override { inner_->Clear(c, d); }
  void SetViewport(const PixelRect& r) override { inner_->SetViewport(r); }
  void SetTransforms(const Matrix4& v, const Matrix4& p) override { inner_->SetTransforms(v, p); }
  void SetPipeline(const PipelineState& s) override { inner_->SetPipeline(s); }
  void SetFilter(const TextureFilter& f) override { inner_->SetFilter(f); }
  void SetTexture(int s, std::uint32_t t) override { inner_->SetTexture(s, t); }
  // The vertices go on as the caller's own pointer, uncopied, so an override that wants to keep
  // them must copy them during the call.
  void DrawPrimitives(Primitive k, const void* v, int n) override { inner_->DrawPrimitives(k, v, n); }
  void DrawDualQuad(const void* v) override { inner_->DrawDualQuad(v); }
  void ScreenLost() override { inner_->ScreenLost(); }
  std::uint32_t CreateTexture(int w, int h, PixelFormat f, bool rt, bool mip) override {
    return inner_->CreateTexture(w, h, f, rt, mip);
  }
  std::uint32_t CreateDepthSurface(int w, int h) override { return inner_->CreateDepthSurface(w, h); }
  void ReleaseTexture(std::uint32_t t) override { inner_->ReleaseTexture(t); }
  void ReleaseDepthSurface(std::uint32_t d) override { inner_->ReleaseDepthSurface(d); }
  bool TextureSize(std::uint32_t t, int* w, int* h) override { return inner_->TextureSize(t, w, h); }
  PixelFormat TextureFormat(std::uint32_t t) override { return inner_->TextureFormat(t); }
  // The caller gets the inner device's pointer, null included, and writes pixels through it
  // directly. An override sees the lock and the unlock, but not the writes between them.
  std::uint32_t* LockTexture(std::uint32_t t, const PixelRect& r, bool ro) override {
    return inner_->LockTexture(t, r, ro);
  }
  void UnlockTexture(std::uint32_t t) override { inner_->UnlockTexture(t); }
  std::uint32_t CreateMesh(const void* v, int nv, const std::uint16_t* i, int ni) override {
    return inner_->CreateMesh(v, nv, i, ni);
  }
  void DrawMesh(std::uint32_t m, const MeshDraw& d) override { inner_->DrawMesh(m, d); }
  void FreeMesh(std::uint32_t m) override { inner_->FreeMesh(m); }
  bool ReadBackBuffer(std::vector<std::uint32_t>* p, int* w, int* h) override {
    return inner_->ReadBackBuffer(p, w, h);
  }

 protected:
  // Lets a derived class reach the wrapped device directly, without going through its own
  // overrides.
  IGraphicsDevice* inner() const { return inner_; }

 private:
  // Set once by the constructor and private, so derived classes can use the device through inner()
  // but not swap it.
  IGraphicsDevice* inner_;
};
