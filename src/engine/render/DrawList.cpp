#include "engine/render/DrawList.h"

#include <cmath>
#include <numbers>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"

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

struct Builder {
    std::vector<DrawCommand> out;

    void Visit(const Node& node, Rigid motion, float parentAlpha) {
        if (!node.ActiveSelf()) return;
        const float alpha = parentAlpha * node.alpha;
        const Rect local = node.LocalRect();
        const Rect world = node.WorldRect();
        if (node.rotation != 0.0f) {
            const Node::Transform t = node.WorldTransform();
            motion = motion.Then(node.rotation, t.Apply({local.x + node.pivot.x * local.w,
                                                         local.y + node.pivot.y * local.h}));
        }
        if (alpha > 0.0f)
            for (auto& c : node.Components())
                if (c->IsActiveAndEnabled()) Emit(node, *c, local, world, motion, alpha);
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            Visit(*node.Child(i), motion, alpha);
    }

    DrawCommand Base(const Node& node, const Rect& local, const Rect& world, const Rigid& motion,
                     Color color, float alpha) {
        DrawCommand cmd;
        cmd.node = &node;
        cmd.centre = motion.Apply(world.Center());
        cmd.size = {world.w, world.h};
        cmd.layoutSize = {std::abs(local.w), std::abs(local.h)};
        cmd.rotation = motion.angle;
        cmd.color = color;
        cmd.color.a = static_cast<unsigned char>(std::lround(float(color.a) * alpha));
        return cmd;
    }

    void Emit(const Node& node, const Component& c, const Rect& local, const Rect& world,
              const Rigid& motion, float alpha) {
        const float scale = local.h != 0.0f ? world.h / std::abs(local.h) : 1.0f;
        if (auto* image = dynamic_cast<const Image*>(&c)) {
            DrawCommand cmd = Base(node, local, world, motion, image->color, alpha);
            if (cmd.color.a == 0) return;
            cmd.kind = image->sprite.empty() ? DrawCommand::Kind::box : DrawCommand::Kind::image;
            cmd.sprite = image->sprite;
            cmd.cornerRadius = image->cornerRadius * scale;
            cmd.coversWindow = image->coversWindow && image->sprite.empty();
            out.push_back(std::move(cmd));
        } else if (auto* text = dynamic_cast<const Text*>(&c)) {
            if (text->text.empty()) return;
            DrawCommand cmd = Base(node, local, world, motion, text->color, alpha);
            if (cmd.color.a == 0) return;
            cmd.kind = DrawCommand::Kind::text;
            cmd.text = text->text;
            cmd.fontSize = text->fontSize;
            cmd.bold = text->bold;
            cmd.align = text->align;
            out.push_back(std::move(cmd));
        }
    }

    void FocusRing(const Scene& scene) {
        const EventSystem* events = EventSystem::Of(scene);
        if (!events || !events->FocusVisible()) return;
        const Control* focused = events->Focused();
        if (!focused->IsInteractable()) return;
        const Node& node = focused->GetNode();
        Rect r = node.WorldRect();
        r = {r.x + DrawList::kFocusInset, r.y + DrawList::kFocusInset,
             r.w - 2 * DrawList::kFocusInset, r.h - 2 * DrawList::kFocusInset};
        Rigid motion;
        for (const Node* n = &node; n; n = n->Parent())
            motion.angle += n->rotation;  // near enough for the ring of a rotated control
        DrawCommand cmd = Base(node, r, r, Rigid{}, DrawList::kFocusColor, 1.0f);
        cmd.rotation = motion.angle;
        cmd.kind = DrawCommand::Kind::focusRing;
        cmd.cornerRadius = 10.0f;
        cmd.thickness = DrawList::kFocusThickness;
        out.push_back(std::move(cmd));
    }
};

}  // namespace

std::vector<DrawCommand> DrawList::Build(Scene& scene) {
    GridLayout::LayoutAll(scene);
    Builder builder;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        builder.Visit(*scene.Root(i), Rigid{}, 1.0f);
    builder.FocusRing(scene);
    return std::move(builder.out);
}

}  // namespace eng::render
