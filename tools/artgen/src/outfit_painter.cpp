/*
 * Draws the parts of a styled figure onto a cairo context, following the bones of a posed
 * skeleton. ApplyFigureTransform switches the context from pixels to figure units, so that paths
 * and line widths given in figure units come out at the right size. PaintDrawnLayer then picks the
 * parts that belong to one group, pairs them with matching bones as Instance records and hands
 * them to a LayerPass in two batches, far side first. For each batch LayerPass strokes outlines,
 * fills the base parts and then adds details, building shapes through AddPath.
 */
#include "artgen/outfit_painter.h"

#include "artgen/aura_painter.h"

namespace artgen {

// Cairo applies the last call to a point first, so a figure point is lowered by originHeight,
// scaled with y flipped upward, then moved to originPx. With 1.792 pixels per unit, zoom 1 and
// originHeight 50, figure point (0, 50) lands on originPx and (0, 0) lands 89.6 pixels below it.
void ApplyFigureTransform(cairo_t* cr, const FigureScale& scale, Vec2 originPx, float zoom) {
    const double s = scale.pixelsPerFigureUnit * zoom;
    cairo_translate(cr, originPx.x, originPx.y);
    cairo_scale(cr, s, -s);
    cairo_translate(cr, 0, -scale.originHeight);
}

namespace {

// One part placed on one bone. It points into the style's part list, so that list must stay alive
// and unchanged while instances are in use.
struct Instance {
    const Part* part;
    int bone;
    bool far;
};

// Appends the part's outline to the current path without painting it; the caller must stroke or
// fill, which also clears the path for the next part. An Aura adds nothing here because Fill sends
// it to PaintAura.
void AddPath(cairo_t* cr, const Skeleton& skeleton, const PosedSkeleton& posed,
             const Instance& at) {
    const Part& part = *at.part;
    const Bone& bone = skeleton.Bones()[static_cast<size_t>(at.bone)];
    switch (part.kind) {
        case PartKind::Limb: {
            const Vec2 a = Lerp(posed.Start(at.bone), posed.End(at.bone), part.t0);
            const Vec2 b = Lerp(posed.Start(at.bone), posed.End(at.bone), part.t1);
            // The width tapers linearly along the bone, so a limb covering a stretch of it takes
            // the widths at that stretch. With bone widths 4 and 2, t0 = 0 and t1 = 0.5 give 4 and
            // 3, hence radii 2 and 1.5 before pad is added.
            const float w0 = bone.width0 + (bone.width1 - bone.width0) * part.t0;
            const float w1 = bone.width0 + (bone.width1 - bone.width0) * part.t1;
            PathCapsule(cr, a, b, w0 / 2 + part.pad, w1 / 2 + part.pad, part.caps);
            break;
        }
        case PartKind::Poly:
        case PartKind::Line: {
            std::vector<Vec2> points;
            points.reserve(part.points.size());
            for (Vec2 p : part.points) {
                points.push_back(posed.Map(at.bone, p));
            }
            PathPoints(cr, points, part.curve,
                       part.kind == PartKind::Poly ? Closing::Closed : Closing::Open);
            break;
        }
        case PartKind::Circle:
        case PartKind::Ellipse: {
            const Vec2 centre = posed.Map(at.bone, part.centre);
            cairo_save(cr);
            cairo_translate(cr, centre.x, centre.y);
            // Turning the context makes an ellipse tilt with its bone. cairo_restore undoes the
            // transform but keeps the path, so later strokes use the outer scale.
            cairo_rotate(cr, posed.Rotation(at.bone) * 3.14159265 / 180.0);
            PathEllipse(cr, {0, 0}, part.rx, part.ry);
            cairo_restore(cr);
            break;
        }
        case PartKind::Aura:
            break;
    }
}

class LayerPass {
public:
    LayerPass(cairo_t* cr, const Skeleton& skeleton, const PosedSkeleton& posed, int frame,
              Color tint)
        : cr_(cr), skeleton_(skeleton), posed_(posed), frame_(frame), tint_(tint) {}

    // Outlines of the whole batch go down before any base fill. The stroke is centred on the edge,
    // so it is twice the outline width and the fills then cover its inner half. Where opaque base
    // parts overlap, the fills also hide the lines between them, leaving one silhouette. Merging
    // the first two loops would bring those inner lines back.
    void Paint(const std::vector<Instance>& instances) {
        const float outlineWidth = skeleton_.OutlineWidth();
        for (const Instance& at : instances) {
            if (at.part->pass == PartPass::Base && at.part->outline &&
                at.part->kind != PartKind::Aura) {
                AddPath(cr_, skeleton_, posed_, at);
                SetColor(cr_, OutlineColor(at));
                cairo_set_line_width(cr_, outlineWidth * 2);
                cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr_);
            }
        }
        for (const Instance& at : instances) {
            if (at.part->pass == PartPass::Base) {
                Fill(at, 0);
            }
        }
        for (const Instance& at : instances) {
            if (at.part->pass == PartPass::Detail) {
                // Details come after the base fills and carry their own outline, so they stay
                // visible on top of the silhouette.
                Fill(at, at.part->outline ? outlineWidth : 0);
            }
        }
    }

private:
    // Far parts get their tone multiplied by the skeleton's far tone: a part tone of 1 with a far
    // tone of 0.8 gives 0.8. Tint and part alpha multiply.
    Color FillColor(const Instance& at) const {
        const float tone = at.part->tone * (at.far ? skeleton_.FarTone() : 1.0f);
        return tint_.Toned(tone).WithAlpha(tint_.a * at.part->alpha);
    }
    Color OutlineColor(const Instance& at) const {
        const float tone = skeleton_.OutlineTone() * (at.far ? skeleton_.FarTone() : 1.0f);
        return tint_.Toned(tone).WithAlpha(tint_.a * at.part->alpha);
    }

    void Fill(const Instance& at, float outlineWidth) {
        const Part& part = *at.part;
        if (part.kind == PartKind::Aura) {
            PaintAura(cr_, skeleton_, posed_, part.aura, frame_, tint_);
            return;
        }
        AddPath(cr_, skeleton_, posed_, at);
        if (part.kind == PartKind::Line) {
            SetColor(cr_, FillColor(at));
            cairo_set_line_width(cr_, part.width);
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr_);
            return;
        }
        FillWithOutline(cr_, FillColor(at), OutlineColor(at), outlineWidth);
    }

    cairo_t* cr_;
    const Skeleton& skeleton_;
    const PosedSkeleton& posed_;
    int frame_;
    Color tint_;
};

}  // namespace

void PaintDrawnLayer(cairo_t* cr, const Skeleton& skeleton, const PosedSkeleton& posed,
                     const Style& style, const std::string& group, int frame, Color tint) {
    std::vector<Instance> far, rest;
    for (const Part& part : style.parts) {
        // A paired bone yields two indices here, so one part description is drawn on both sides
        // unless part.side narrows it to one.
        for (int bone : skeleton.WithBase(part.bone)) {
            const Bone& b = skeleton.Bones()[static_cast<size_t>(bone)];
            if ((part.side && b.side != *part.side) || PartGroup(part, style, b) != group) {
                continue;
            }
            (b.side == Side::Far ? far : rest).push_back({&part, bone, b.side == Side::Far});
        }
    }
    // Far limbs are painted as their own silhouette first, so the near ones keep an outline over
    // them.
    LayerPass pass(cr, skeleton, posed, frame, tint);
    // Each Paint call finishes its outlines, fills and details before the next starts; within a
    // loop, parts keep the order of style.parts, later ones on top.
    pass.Paint(far);
    pass.Paint(rest);
}

}  // namespace artgen
