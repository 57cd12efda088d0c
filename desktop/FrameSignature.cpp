/*
 * Boils a frame down to two 64-bit hashes, one for the world and one for the UI, and keeps nothing
 * between calls. Both functions feed their fields one by one into a local Hash, so the order of
 * the feeds is part of the result. The values are for comparison within one run, since std::hash
 * promises nothing stable beyond it.
 */
#include "desktop/FrameSignature.h"

#include <imgui.h>

#include <functional>
#include <string_view>

#include "view/FrameScene.h"

namespace lapout {

namespace {

class Hash {
  public:
    void Bytes(const void* data, std::size_t size) {
        Mix(std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size)));
    }
    // Hashes the object's raw bytes, so T must be trivially copyable and free of padding, whose
    // bytes may differ between equal values.
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof value);
    }
    void Mix(std::uint64_t value) {
        // boost's hash_combine, widened to 64 bits.
        h_ ^= value + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2);
    }
    std::uint64_t Get() const { return h_; }

  private:
    std::uint64_t h_ = 0;
};

}  // namespace

std::optional<std::uint64_t> FrameSignature::World(const FrameScene& scene, int width, int height,
                                                   bool ghost) {
    if (scene.frameTime > 0.0f || !scene.events.empty() || scene.newScene) return std::nullopt;
    Hash h;
    for (const float f : {scene.time, scene.camera.eye.x, scene.camera.eye.y,
                          scene.camera.eye.z, scene.camera.target.x, scene.camera.target.y,
                          scene.camera.target.z, scene.camera.fovYDegrees}) {
        h.Value(f);
    }
    // Each count goes in on its own; a sum would miss a figure leaving as a shadow arrives.
    for (const std::size_t n : {scene.course.size(), scene.figures.size(), scene.shadows.size()}) {
        h.Value(n);
    }
    h.Value(width);
    h.Value(height);
    h.Value(ghost);
    return h.Get();
}

std::uint64_t FrameSignature::Ui(const ImDrawData& data) {
    Hash h;
    h.Value(data.DisplaySize.x);
    h.Value(data.DisplaySize.y);
    for (int i = 0; i < data.CmdListsCount; ++i) {
        const ImDrawList& list = *data.CmdLists[i];
        h.Bytes(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert));
        h.Bytes(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        // Field by field, so that any padding in ImDrawCmd stays out of the hash.
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            h.Value(cmd.ClipRect);
            h.Value(cmd.TextureId);
            h.Value(cmd.VtxOffset);
            h.Value(cmd.IdxOffset);
            h.Value(cmd.ElemCount);
            h.Value(cmd.UserCallback);
            h.Value(cmd.UserCallbackData);
        }
    }
    return h.Get();
}

}  // namespace lapout
