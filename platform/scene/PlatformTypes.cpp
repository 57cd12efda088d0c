/*
 * Declares the engine's component types to the registry under the names that scene files use for
 * types, fields and operations. Changing one of these strings breaks the files that contain it,
 * whatever the C++ member is called. It also adds an object rule, which SceneBuilder runs on built
 * objects once their references are resolved. The rule covers what a field reader cannot check:
 * calls that target their own carrier, and animation events that name a clip.
 */
#include "platform/scene/PlatformTypes.h"

#include <optional>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/replay/ReplayControl.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/OperationBinding.h"
#include "platform/scene/SceneError.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIInputField.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIList.h"

namespace lapout {

namespace {

// Every widget type carries the layout fields of UIElement under the same names.
template <class T>
TypeBuilder<T> AddWidget(ComponentRegistry& registry, const std::string& name) {
    // T must be UIElement or derive from it. A pointer to an inherited member has the type of the
    // base class, float UIElement::*, so each is cast to a member of T. The builder is returned so
    // that the caller can chain the widget's own fields.
    TypeBuilder<T> type = registry.Add<T>(name);
    type.Field("anchorX", static_cast<float T::*>(&UIElement::anchorX))
        .Field("anchorY", static_cast<float T::*>(&UIElement::anchorY))
        .Field("offsetX", static_cast<float T::*>(&UIElement::offsetX))
        .Field("offsetY", static_cast<float T::*>(&UIElement::offsetY))
        .Field("width", static_cast<float T::*>(&UIElement::width))
        .Field("height", static_cast<float T::*>(&UIElement::height));
    return type;
}

// A mark on a clip the animator lacks would never fire; say so at load.
void CheckClipNamed(const Animator& animator, const Animator::Event& e) {
    // An event without a clip name has nothing to look up, and a call with no file was not read
    // from scene data, so there would be no place to report.
    if (e.clip.empty() || e.call.file.empty()) return;
    for (const Animator::Clip& c : animator.clips) {
        if (c.name == e.clip) return;
    }
    const std::string& callPath = e.call.jsonPath;
    // The call's path ends in its own key within the event. Cutting at the last slash leaves the
    // event, so a path below /events/2 is reported as /events/2/clip.
    const std::string eventPath = callPath.substr(0, callPath.rfind('/'));
    throw SceneError(e.call.file, eventPath + "/clip",
                     "this animator has no clip \"" + e.clip + "\"");
}

// Bindings without a target call on the object that carries them; a field
// reader cannot see that object, so they are checked once it is built.
std::optional<std::string> CheckOwnBindings(const GameObject& object) {
    const ComponentRegistry& registry = object.world().registry();
    for (const auto& c : object.Components()) {
        // A component type that gains a call field needs a branch here, or this rule will not
        // check its calls that have no target.
        if (const auto* animator = dynamic_cast<const Animator*>(c.get())) {
            for (const Animator::Event& e : animator->events) {
                e.call.CheckAgainstOwner(object, registry);
                // Clips and events are separate fields read one after the other, so names can be
                // compared only once both are in place.
                CheckClipNamed(*animator, e);
            }
        } else if (const auto* button = dynamic_cast<const UIButton*>(c.get())) {
            button->onClick.CheckAgainstOwner(object, registry);
        } else if (const auto* field = dynamic_cast<const UIInputField*>(c.get())) {
            field->onEndEdit.CheckAgainstOwner(object, registry);
        }
    }
    // Failures leave as a SceneError with the exact JSON path. Returning a text instead would have
    // SceneBuilder report only the object.
    return std::nullopt;
}

}  // namespace

void RegisterPlatformTypes(ComponentRegistry& registry) {
    RegisterPhysicsTypes(registry);

    // Operations listed here are the ones a binding can name: "SetTrigger" works in a scene file
    // because of its line below.
    registry.Add<Animator>("Animator")
        .Field("clips", &Animator::clips)
        .Field("events", &Animator::events)
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Play", &Animator::Play);
    registry.Add<AudioSource>("AudioSource")
        .Field("volume", &AudioSource::volume)
        .Field("group", &AudioSource::group);
    registry.Add<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("size", &MeshRenderer::size)
        .Field("material", &MeshRenderer::material);
    registry.Add<FollowCamera>("FollowCamera")
        .Field("target", &FollowCamera::target)
        .Field("offset", &FollowCamera::offset);

    // A bare UIElement is a panel: it groups and places widgets.
    AddWidget<UIElement>(registry, "UIElement");
    // The operation is called "SetText" in scene files though the method is ShowText. Alignment is
    // written as one of the three words, not as a number.
    AddWidget<UILabel>(registry, "UILabel")
        .Field("text", &UILabel::text)
        .Field("color", &UILabel::color)
        .Field("fontScale", &UILabel::fontScale)
        .EnumField("alignment", &UILabel::alignment,
                   {{"left", UILabel::Alignment::Left},
                    {"center", UILabel::Alignment::Center},
                    {"right", UILabel::Alignment::Right}})
        .Operation("SetText", &UILabel::ShowText);
    AddWidget<UIImage>(registry, "UIImage")
        .Field("fillAmount", &UIImage::fillAmount)
        .Field("color", &UIImage::color);
    // onEndEdit is a call field, so CheckOwnBindings has a branch for this type, as it has for
    // UIButton and Animator.
    AddWidget<UIInputField>(registry, "UIInputField")
        .Field("text", &UIInputField::text)
        .Field("placeholder", &UIInputField::placeholder)
        .Field("characterLimit", &UIInputField::characterLimit)
        .Field("onEndEdit", &UIInputField::onEndEdit)
        .Operation("EndEdit", &UIInputField::EndEdit);
    AddWidget<UIButton>(registry, "UIButton")
        .Field("label", &UIButton::label)
        .Field("onClick", &UIButton::onClick)
        .Operation("Press", &UIButton::Press);
    AddWidget<UIList>(registry, "UIList").Field("spacing", &UIList::spacing);
    registry.Add<ReplayControl>("ReplayControl").Operation("Watch", &ReplayControl::Watch);

    // Registered rules apply to every object a SceneBuilder checks, including those made from
    // templates.
    registry.AddObjectRule(CheckOwnBindings);
}

}  // namespace lapout
