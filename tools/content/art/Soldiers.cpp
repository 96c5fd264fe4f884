/*
 * Paints one 64 x 64 frame of the tin soldier facing right from a uniform's two colours and a
 * pose. DrawSoldier works out how far the stiff legs' spread lowers the hips and passes that drop,
 * as bob, to every upper-body helper, so the tunic, musket, arm and head sink together. Parts are
 * painted back to front: far leg, near leg, free arm and tunic, musket, the hand over the stock,
 * then the head and shako. A single ink outline is traced round the finished figure last. All
 * placement comes from the shared constants, so moving the hip or sole moves the whole figure.
 */
#include "Soldiers.h"

#include "Figure.h"
#include "Geometry.h"
#include "Lighting.h"

#include <cmath>

namespace Art {
namespace {

constexpr int Size = 64;
constexpr float Sole = 62.5f;      // bottom of the boots
constexpr float HipY = 42.0f;      // leg pivot when the legs are together
constexpr float LegLength = 15.0f; // hip to ankle
// With these values the boot is 62.5 - 42 - 15 = 5.5 pixels tall, so an unswung leg's sole lands
// exactly on Sole.
constexpr float BootHeight = Sole - HipY - LegLength;
constexpr float CentreX = 32.0f;

const Rgba Trousers = Hex(0x23263a);
const Rgba Boot = Hex(0x141418);
const Rgba White = Hex(0xf4f1e8);
const Rgba Gold = Hex(0xe9b931);
const Rgba Skin = Hex(0xf7cfae);
const Rgba Shako = Hex(0x1d1d26);
const Rgba Stock = Hex(0x8a5126);
const Rgba Steel = Hex(0xa3aab4);
const Rgba Ink = Hex(0x140c12);

// One stiff tin leg with its boot, hanging from the hip and swung by degrees.
void Leg(Image& img, float hipX, float hipY, float swing, float shade, const Uniform& u) {
    // The rotation pivots on the hip, so the trouser, stripe, boot and their shading points all
    // swing as one rigid piece.
    const Affine t = Affine::Rotate(-swing, {hipX, hipY});
    const float ankle = hipY + LegLength;
    Path leg;
    leg.AddRoundRect(hipX - 3.6f, hipY - 2.0f, 7.2f, LegLength + 2.5f, 2.0f);
    PaintPart(img, leg.Transformed(t), Shade(Trousers, shade), t.Apply({hipX - 4.0f, hipY}),
              t.Apply({hipX + 4.0f, hipY}), 0.0f);
    // The uniform's stripe down the trouser seam.
    img.Stroke({t.Apply({hipX + 0.6f, hipY + 1.0f}), t.Apply({hipX + 0.6f, ankle - 0.5f})}, 1.3f,
               Shade(u.tunic, shade * 0.95f));

    // The toe reaches 7.8 pixels right of the hip, so the boot points the way the soldier faces;
    // its bottom edge sits BootHeight below the ankle.
    Path boot;
    boot.MoveTo({hipX - 3.7f, ankle - 1.0f})
        .LineTo({hipX + 3.7f, ankle - 1.0f})
        .LineTo({hipX + 4.2f, ankle + 1.2f})
        .QuadTo({hipX + 7.8f, ankle + 1.6f}, {hipX + 7.6f, ankle + BootHeight - 1.6f})
        .QuadTo({hipX + 7.5f, ankle + BootHeight}, {hipX + 5.8f, ankle + BootHeight})
        .LineTo({hipX - 3.4f, ankle + BootHeight})
        .QuadTo({hipX - 4.3f, ankle + BootHeight}, {hipX - 4.2f, ankle + BootHeight - 1.0f})
        .Close();
    const Path placed = boot.Transformed(t);
    PaintPart(img, placed, Shade(Boot, shade), t.Apply({hipX - 4.0f, ankle}),
              t.Apply({hipX + 8.0f, ankle}), 0.0f);
    // The highlight's end points go through the same transform, so the shine stays on the boot's
    // upper front at any swing.
    Shine(img, placed, t.Apply({hipX - 1.5f, ankle + 1.0f}), t.Apply({hipX + 4.5f, ankle + 1.3f}),
          1.0f, 0.45f * shade);
}

// Only bob moves the musket. It is painted after the tunic so it lies over it, and before
// MusketArm so the glove covers the stock.
void Musket(Image& img, float bob) {
    // Shouldered: butt at the hip, barrel leaning back past the shako.
    const Point butt{44.5f, 45.5f + bob};
    const Point lock{43.2f, 33.0f + bob};
    const Point muzzle{40.2f, 6.5f + bob};
    Path stock;
    stock.MoveTo({butt.x - 2.4f, butt.y})
        .LineTo({butt.x + 2.2f, butt.y - 0.6f})
        .LineTo({lock.x + 1.3f, lock.y})
        .LineTo({lock.x - 1.1f, lock.y})
        .Close();
    PaintPart(img, stock, Stock, butt.x - 2.5f, butt.x + 2.5f, 0.4f);
    img.Stroke({{lock.x + 0.1f, lock.y + 1.0f}, muzzle}, 2.0f, Ink);
    img.Stroke({{lock.x + 0.1f, lock.y + 1.0f}, muzzle}, 1.1f, Steel);
    img.Stroke({{lock.x - 0.3f, lock.y + 0.5f}, {muzzle.x - 0.1f, muzzle.y + 0.5f}}, 0.4f,
               Lighten(Steel, 0.6f));
    // Two gold bands sit at 25% and 55% of the way from lock to muzzle.
    for (float t : {0.25f, 0.55f}) {
        const Point p = Lerp(lock, muzzle, t);
        img.Stroke({p + Point{-1.2f, 0.1f}, p + Point{1.2f, -0.1f}}, 1.0f, Gold);
    }
}

// top and hem both follow bob, so the tunic keeps its 21-pixel height while it rises and sinks
// with the hips.
void Body(Image& img, const Uniform& u, float bob, float armSwing) {
    const float top = 24.5f + bob;
    const float hem = 45.5f + bob;
    // The free arm hangs behind the body's edge and swings with the stride.
    {
        const Point shoulder{25.0f, top + 3.0f};
        // The sleeve, cuff and glove swing round the shoulder. The free arm is drawn before the
        // tunic so the tunic covers its top.
        const Affine t = Affine::Rotate(-armSwing, shoulder);
        Path sleeve;
        sleeve.AddRoundRect(shoulder.x - 2.9f, shoulder.y - 1.5f, 5.8f, 12.5f, 2.8f);
        PaintPart(img, sleeve.Transformed(t), Shade(u.tunic, 0.82f), 21.0f, 28.0f);
        Path cuff;
        cuff.AddRoundRect(shoulder.x - 2.9f, shoulder.y + 8.6f, 5.8f, 2.0f, 0.8f);
        PaintPart(img, cuff.Transformed(t), Gold, 21.0f, 28.0f, 0.2f);
        Path glove;
        // A circle looks the same after rotation, so only its centre is transformed rather than
        // the finished path.
        glove.AddCircle(t.Apply({shoulder.x, shoulder.y + 12.6f}), 2.5f);
        PaintPart(img, glove, White, 21.0f, 29.0f);
    }

    Path tunic;
    tunic.MoveTo({24.0f, top + 4.0f})
        .QuadTo({24.0f, top}, {28.5f, top})
        .LineTo({36.5f, top})
        .QuadTo({41.0f, top}, {41.0f, top + 4.0f})
        .LineTo({41.5f, hem})
        .LineTo({22.5f, hem + 1.0f})
        .Close();
    PaintPart(img, tunic, u.tunic, 23.0f, 42.0f);
    Shine(img, tunic, {27.0f, top + 3.0f}, {26.5f, hem - 3.0f}, 1.6f, 0.35f);

    // Cross belts, waist belt and buckle, breastplate where the belts meet.
    const Point cross{32.5f, top + 10.0f};
    // The shaded belt is drawn first, so the second belt crosses over it.
    img.Stroke({{25.5f, top + 1.5f}, {39.8f, top + 16.5f}}, 2.8f, Shade(White, 0.9f));
    img.Stroke({{39.5f, top + 1.5f}, {25.2f, top + 16.5f}}, 2.8f, White);
    img.Stroke({{23.3f, top + 16.8f}, {41.2f, top + 16.8f}}, 3.0f, White);
    Path buckle;
    buckle.AddRoundRect(30.7f, top + 15.1f, 3.8f, 3.4f, 0.6f);
    PaintPart(img, buckle, Gold, 30.0f, 35.0f, 0.4f);
    Path plate;
    plate.AddCircle(cross, 1.9f);
    PaintPart(img, plate, Gold, cross.x - 2.0f, cross.x + 2.0f, 0.4f);
    // Tunic tails at the back.
    Path tail;
    tail.AddPolygon({{22.6f, hem - 1.0f}, {27.0f, hem}, {23.0f, hem + 2.6f}});
    PaintPart(img, tail, Shade(u.tunic, 0.8f), 22.0f, 28.0f, 0.3f);

    // Epaulettes.
    for (float x : {25.0f, 40.0f}) {
        Path ep;
        ep.AddEllipse({x, top + 1.2f}, 3.4f, 1.9f);
        PaintPart(img, ep, Gold, x - 3.5f, x + 3.5f, 0.45f);
    }
}

void Head(Image& img, const Uniform& u, float bob, float plumeLift) {
    // The head, face and shako all hang from this centre, so bob moves them together.
    const Point centre{32.8f, 19.4f + bob};
    Path nose;
    nose.AddCircle({centre.x + 6.0f, centre.y + 1.2f}, 1.5f);
    Path head;
    head.AddCircle(centre, 6.2f);
    // The nose is painted before the head, so the head covers its inner half and only a bump
    // shows.
    PaintPart(img, nose, Skin, centre.x + 4.0f, centre.x + 8.0f);
    PaintPart(img, head, Skin, centre.x - 6.0f, centre.x + 8.0f);
    Path cheek;
    cheek.AddCircle({centre.x + 3.4f, centre.y + 2.9f}, 1.5f);
    img.Fill(cheek, Rgba{0.95f, 0.35f, 0.35f, 0.55f});
    Path eye;
    eye.AddEllipse({centre.x + 2.6f, centre.y + 0.7f}, 1.0f, 1.25f);
    img.Fill(eye, Ink);
    Path glint;
    glint.AddCircle({centre.x + 2.3f, centre.y + 0.3f}, 0.35f);
    img.Fill(glint, Rgba{1, 1, 1, 0.9f});
    // A painted moustache, curled at the end.
    img.Stroke({{centre.x + 2.0f, centre.y + 4.0f},
                {centre.x + 4.0f, centre.y + 4.2f},
                {centre.x + 5.6f, centre.y + 3.4f}},
               1.3f, Hex(0x3a2418));

    // The shako: a tall bell-topped cylinder with a peak, a gold plate and a plume.
    const float bottom = centre.y - 2.3f;
    const float top = centre.y - 11.4f;
    Path plume;
    plume.AddEllipse({centre.x - 0.6f, top - 1.9f - plumeLift}, 2.6f, 2.7f);
    Path stem;
    // The stem's top rises with plumeLift and its height grows by the same amount, so its foot
    // stays at top + 1.0. For example, a lift of 0.6 gives a 3.1-pixel stem.
    stem.AddRect(centre.x - 1.2f, top - 1.5f - plumeLift, 1.6f, 2.5f + plumeLift);
    // The plume and stem are painted before the hat, so the hat body covers their base.
    PaintPart(img, stem, Gold, centre.x - 1.5f, centre.x + 1.0f, 0.3f);
    PaintPart(img, plume, u.plume, centre.x - 3.5f, centre.x + 2.5f);
    Shine(img, plume, {centre.x - 1.8f, top - 3.5f - plumeLift},
          {centre.x - 1.0f, top - 1.5f - plumeLift}, 1.0f, 0.4f);

    Path hat;
    hat.MoveTo({centre.x - 6.6f, bottom})
        .LineTo({centre.x - 7.5f, top})
        .LineTo({centre.x + 7.0f, top})
        .LineTo({centre.x + 6.4f, bottom})
        .Close();
    PaintPart(img, hat, Shako, centre.x - 7.5f, centre.x + 7.5f, 0.0f);
    Shine(img, hat, {centre.x - 4.6f, top + 1.5f}, {centre.x - 4.3f, bottom - 1.5f}, 1.3f, 0.32f);
    Path crown;
    crown.AddEllipse({centre.x - 0.25f, top}, 7.25f, 1.4f);
    PaintPart(img, crown, Shade(Shako, 1.8f), centre.x - 7.5f, centre.x + 7.5f, 0.0f);
    img.Stroke({{centre.x - 6.9f, bottom - 1.0f}, {centre.x + 6.3f, bottom - 1.0f}}, 1.6f, Gold);
    img.Stroke({{centre.x - 7.3f, top + 1.2f}, {centre.x + 6.9f, top + 1.2f}}, 0.9f, u.tunic);

    Path badge; // a small gold star on the front
    std::vector<Point> star;
    const Point sc{centre.x + 3.0f, top + 5.2f};
    // Ten vertices 36 degrees apart, starting straight up and alternating between radius 2.6 and
    // 1.1, make a five-pointed star.
    for (int i = 0; i < 10; ++i) {
        const float a = Radians(-90.0f + 36.0f * static_cast<float>(i));
        const float r = i % 2 == 0 ? 2.6f : 1.1f;
        star.push_back({sc.x + std::cos(a) * r, sc.y + std::sin(a) * r});
    }
    badge.AddPolygon(star);
    PaintPart(img, badge, Gold, sc.x - 2.5f, sc.x + 2.5f, 0.25f);

    // The peak is painted last and juts 10 pixels right of the centre, over the front of the hat.
    Path peak;
    peak.MoveTo({centre.x + 2.5f, bottom - 0.8f})
        .LineTo({centre.x + 6.6f, bottom - 0.8f})
        .QuadTo({centre.x + 9.6f, bottom + 0.2f}, {centre.x + 10.0f, bottom + 1.6f})
        .QuadTo({centre.x + 6.0f, bottom + 1.4f}, {centre.x + 2.5f, bottom + 0.8f})
        .Close();
    PaintPart(img, peak, Shade(Shako, 1.3f), centre.x + 2.0f, centre.x + 10.0f, 0.0f);
}

// The hand on the musket side, drawn over the stock.
void MusketArm(Image& img, const Uniform& u, float bob) {
    const Point shoulder{40.0f, 27.5f + bob};
    const Point hand{43.0f, 37.5f + bob};
    Path sleeve;
    sleeve.AddStroke({shoulder, {41.6f, 33.0f + bob}, hand}, 5.4f);
    PaintPart(img, sleeve, Shade(u.tunic, 0.92f), 37.0f, 45.0f);
    img.Stroke({{40.2f, 35.8f + bob}, {44.8f, 35.4f + bob}}, 1.6f, Gold);
    Path glove;
    glove.AddCircle({hand.x + 0.6f, hand.y + 0.8f}, 2.5f);
    PaintPart(img, glove, White, hand.x - 2.0f, hand.x + 3.0f);
}

} // namespace

// The first colour is the tunic and the second the plume.
Uniform RedUniform() {
    return {Hex(0xc9252b), Hex(0xf04a3c)};
}
Uniform BlueUniform() {
    return {Hex(0x2856c4), Hex(0x4a8cf2)};
}

Image DrawSoldier(const Uniform& uniform, const Pose& pose) {
    Image img(Size, Size);
    const float swing = pose.legSwing;
    // Stiff legs: when they spread the hips sink so both soles stay on the floor.
    const float reach = LegLength + BootHeight;
    // Tilting a straight leg of length reach by the angle raises its foot by reach * (1 - cos).
    // For example, reach = 20.5 and a 24-degree swing give about 1.8 pixels, so the hips sink that
    // much and the soles stay near the floor.
    const float bob = reach * (1.0f - std::cos(Radians(std::fabs(swing))));
    const float hipY = HipY + bob;

    // The far leg takes the opposite swing and a darker shade, and is drawn first so the near leg
    // overlaps it.
    Leg(img, CentreX - pose.stance, hipY, -swing, 0.72f, uniform); // far leg
    Leg(img, CentreX + pose.stance, hipY, swing, 1.0f, uniform);   // near leg
    Body(img, uniform, bob, pose.armSwing);
    Musket(img, bob);
    MusketArm(img, uniform, bob);
    Head(img, uniform, bob, pose.plumeLift);
    // The outline runs after all parts, so it traces only the figure's outer silhouette.
    Outline(img, 1.3f, Ink);
    return img;
}

} // namespace Art
