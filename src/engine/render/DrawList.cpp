#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace eng::render {
namespace {

// Rotations of a node and its ancestors, each about its own pivot, folded into one rigid motion
// p -> R(angle) p + shift.
struct Rigid {
    float angle = 0.0f;  // degrees
    Vec2 shift{};

    static Vec2 Rotate(Vec2 p, float degrees) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        return {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    Vec2 Apply(Vec2 p) const { return angle == 0.0f ? p + shift : Rotate(p, angle) + shift; }
    // This motion after a rotation by `degrees` about `centre`.
    Rigid Then(float degrees, Vec2 centre) const {
        if (degrees == 0.0f) return *this;
        Rigid out;
        out.angle = angle + degrees;
        out.shift = Rotate(centre - Rotate(centre, degrees), angle) + shift;
        return out;
    }
};

// The control a face belongs to: the nearest live one on its node or an ancestor.
const Control* OwningControl(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent())
        for (auto& c : n->Components())
            if (auto* control = dynamic_cast<const Control*>(c.get());
                control && !control->IsDestroyed())
                return control;
    return nullptr;
}

bool SwitchedOff(const Control& control) {
    return !control.interactable || !control.Enabled();
}

unsigned char Faded(unsigned char alpha, float opacity) {
    return static_cast<unsigned char>(std::lround(float(alpha) * opacity));
}

struct Builder {
    std::vector<DrawCommand> out;
    const EventSystem* events = nullptr;
    const Palette* palette = nullptr;

    Color FaceColor(const Node& node, const Image& image) const {
        Color c = palette->Resolve(image.color);
        if (image.shade == Image::Shade::pressed) return palette->Shade(c, palette->pressedShade);
        if (image.shade == Image::Shade::hovered) return palette->Shade(c, palette->hoverShade);
        if (!image.followsControl) return c;
        const Control* control = OwningControl(node);
        if (!control) return c;
        if (SwitchedOff(*control)) {
            c.a = Faded(c.a, palette->offFaceOpacity);
            return c;
        }
        if (!events) return c;
        if (events->IsPressed(*control)) return palette->Shade(c, palette->pressedShade);
        if (events->Hovered() == control) return palette->Shade(c, palette->hoverShade);
        return c;
    }

    Color TextColor(const Node& node, const Text& text) const {
        Color c = palette->Resolve(text.color);
        if (!text.followsControl) return c;
        const Control* control = OwningControl(node);
        if (control && SwitchedOff(*control)) c.a = Faded(c.a, palette->offTextOpacity);
        return c;
    }

    // `fit`: the product of the fitting scales above (Node::scaleIsFit), by which art and text
    // are rasterised larger than laid out.
    void Visit(const Node& node, Rigid motion, float parentAlpha, float fit = 1.0f) {
        if (!node.ActiveSelf()) return;
        const float alpha = parentAlpha * node.alpha;
        if (node.scaleIsFit) fit *= std::abs(node.localScale.y);
        const Rect local = node.LocalRect();
        const Rect world = node.WorldRect();
        if (node.rotation != 0.0f) {
            const Node::Transform t = node.WorldTransform();
            motion = motion.Then(node.rotation, t.Apply({local.x + node.pivot.x * local.w,
                                                         local.y + node.pivot.y * local.h}));
        }
        if (alpha > 0.0f)
            for (auto& c : node.Components())
                if (c->IsActiveAndEnabled()) Emit(node, *c, local, world, motion, alpha, fit);
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            Visit(*node.Child(i), motion, alpha, fit);
    }

    DrawCommand Base(const Node& node, const Rect& local, const Rect& world, const Rigid& motion,
                     Color color, float alpha, float fit = 1.0f) {
        DrawCommand cmd;
        cmd.node = &node;
        cmd.centre = motion.Apply(world.Center());
        cmd.size = {world.w, world.h};
        cmd.layoutSize = {std::abs(local.w) * fit, std::abs(local.h) * fit};
        cmd.rotation = motion.angle;
        cmd.color = color;
        cmd.color.a = static_cast<unsigned char>(std::lround(float(color.a) * alpha));
        return cmd;
    }

    void Emit(const Node& node, const Component& c, const Rect& local, const Rect& world,
              const Rigid& motion, float alpha, float fit) {
        const float scale = local.h != 0.0f ? world.h / std::abs(local.h) : 1.0f;
        if (auto* image = dynamic_cast<const Image*>(&c)) {
            DrawCommand cmd = Base(node, local, world, motion, FaceColor(node, *image), alpha, fit);
            if (cmd.color.a == 0) return;
            cmd.kind = image->sprite.empty() ? DrawCommand::Kind::box : DrawCommand::Kind::image;
            if (image->sprite.empty() && image->outline > 0.0f) {
                cmd.kind = DrawCommand::Kind::ring;
                cmd.thickness = image->outline * scale;
            }
            cmd.sprite = image->sprite;
            if (!image->sprite.empty()) cmd.art = palette->art;
            cmd.cornerRadius = image->cornerRadius * scale;
            cmd.coversWindow = image->coversWindow && image->sprite.empty();
            const bool edge = image->edged && palette->edge > 0.0f && image->sprite.empty();
            out.push_back(std::move(cmd));
            if (edge) Edge(out.back(), scale);
        } else if (auto* text = dynamic_cast<const Text*>(&c)) {
            if (text->text.empty()) return;
            DrawCommand cmd = Base(node, local, world, motion, TextColor(node, *text), alpha, fit);
            if (cmd.color.a == 0) return;
            cmd.kind = DrawCommand::Kind::text;
            cmd.text = text->text;
            cmd.fontSize = text->fontSize * fit;
            cmd.bold = text->bold;
            cmd.align = text->align;
            out.push_back(std::move(cmd));
        }
    }

    // The outline of an edged face, over the face, as strong as the face is opaque.
    void Edge(const DrawCommand& face, float scale) {
        DrawCommand ring = face;
        ring.kind = DrawCommand::Kind::ring;
        ring.thickness = palette->edge * scale;
        ring.coversWindow = false;
        ring.color = palette->edgeColor;
        ring.color.a = static_cast<unsigned char>(
            std::lround(float(palette->edgeColor.a) * float(face.color.a) / 255.0f));
        out.push_back(std::move(ring));
    }

    // The control whose ring is drawn after `root`'s subtree: the focused one, shown, usable,
    // inside `root` and not covered by anything that would take a press in its middle.
    const Control* RingIn(const Node& root) const {
        if (!events || !events->FocusVisible()) return nullptr;
        const Control* focused = events->Focused();
        if (!focused->IsInteractable()) return nullptr;
        const Node* top = &focused->GetNode();
        while (top->Parent())
            top = top->Parent();
        if (top != &root) return nullptr;
        if (events->HitTest(focused->GetNode().WorldRect().Center()) != focused) return nullptr;
        return focused;
    }

    void FocusRing(const Control& focused) {
        const Node& node = focused.GetNode();
        const Rect world = node.WorldRect();
        const float grow = -DrawList::kFocusInset;
        const Rect r{world.x - grow, world.y - grow, world.w + 2 * grow, world.h + 2 * grow};
        Rigid motion;
        for (const Node* n = &node; n; n = n->Parent())
            motion.angle += n->rotation;  // near enough for the ring of a rotated control
        DrawCommand cmd = Base(node, r, r, Rigid{}, palette->Resolve(events->focusColor), 1.0f);
        cmd.rotation = motion.angle;
        cmd.kind = DrawCommand::Kind::focusRing;
        cmd.cornerRadius = FaceRadius(node, world) + grow;
        cmd.thickness = palette->focusThickness;
        out.push_back(std::move(cmd));
    }

    // The corner radius of a control's face as drawn: its own rounded box, else the box of a
    // child that covers it (a cell's face), a round ring for a picture (a star), else a small one.
    static float FaceRadius(const Node& node, const Rect& world) {
        const Rect local = node.LocalRect();
        const float scale = local.h != 0.0f ? world.h / std::abs(local.h) : 1.0f;
        if (const Image* own = node.GetComponent<Image>())
            return own->sprite.empty() ? own->cornerRadius * scale
                                       : 0.5f * std::min(world.w, world.h);
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            const Node& child = *node.Child(i);
            const Image* face = child.ActiveSelf() ? child.GetComponent<Image>() : nullptr;
            if (face && face->sprite.empty() && child.anchorMin == Vec2{0, 0} &&
                child.anchorMax == Vec2{1, 1}) {
                // The face sits inside the control by its inset; the ring stays concentric.
                const float inset = std::max(0.0f, -0.5f * child.sizeDelta.x) * scale;
                return face->cornerRadius * scale + inset;
            }
        }
        return 10.0f * scale;
    }
};

}  // namespace

std::vector<DrawCommand> DrawList::Build(Scene& scene) {
    // Drawn between frames too (a screenshot): the rects must be laid out.
    scene.UpdateLayout();
    Builder builder;
    builder.events = EventSystem::Of(scene);
    builder.palette = &scene.GetPalette();
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        const Node& root = *scene.Root(i);
        builder.Visit(root, Rigid{}, 1.0f);
        if (const Control* ring = root.ActiveSelf() ? builder.RingIn(root) : nullptr)
            builder.FocusRing(*ring);
    }
    return std::move(builder.out);
}

}  // namespace eng::render
