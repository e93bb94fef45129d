/*
 * Draws the HUD's icons into an ImGui draw list as layered plain shapes. PaintIcon matches the
 * sprite name and hands over to one painter per picture. Apart from the axes, the pictures are
 * laid out in fractions of the largest square centred in the image's box, so they keep their
 * proportions in a box of another shape. Later shapes cover earlier ones, so the order of calls
 * within a painter is part of the picture: shadows and rear parts come before the bodies they sit
 * behind. Nothing is kept between calls, and the list is the only thing written to.
 */
#include "app/desktop/UiIcons.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/desktop/UiAtlas.h"
#include "app/desktop/UiStyle.h"

namespace fairground::desktop {

namespace {

constexpr int kSegments = 32;
const engine::Color kInk{0.22f, 0.13f, 0.06f, 1};  // dark strokes: eyes, smile, glyphs

struct Box {
  ImVec2 c;  // centre
  float s;   // side of the largest centred square
  // ImGui's y grows downwards, so a negative `y` lies above the centre.
  ImVec2 At(float x, float y) const { return {c.x + x * s, c.y + y * s}; }  // -0.5..0.5 across
};

// A box from (0, 0) to (100, 60) gives centre (50, 30) and side 60, so At(-0.5, -0.5) is (20, 0).
// Corners given the wrong way round make the side negative, which PaintIcon turns away before
// anything is drawn.
Box SquareIn(ImVec2 a, ImVec2 b) {
  return {{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, std::min(b.x - a.x, b.y - a.y)};
}

// The outline width of a small icon: chunky, but in proportion to the icon.
float Stroke(const Box& box, float unit) {
  return std::clamp(ChunkyStyle().outline * unit * 0.8f, 1.0f, box.s * 0.07f);
}

// Neither note is rotated: the rear one is an upright rectangle set up and to the left, of which
// the front one leaves the top showing.
void Cash(const Box& box, engine::Color paint, float alpha, float unit, ImFont* font,
          ImDrawList& list) {
  const float t = Stroke(box, unit);
  const ImU32 edge = ToImColor(Darker(paint, 0.45f), alpha);
  // A note behind, tilted up-left, then the front note with its border and the coin mark.
  const ImVec2 backA = box.At(-0.42f, -0.36f), backB = box.At(0.38f, 0.14f);
  FillRounded(list, backA, backB, ToImColor(Darker(paint, 0.75f), alpha), box.s * 0.06f);
  StrokeRounded(list, backA, backB, edge, box.s * 0.06f, 0, t);
  const ImVec2 a = box.At(-0.46f, -0.22f), b = box.At(0.46f, 0.3f);
  // The shadow is the front note's own shape moved down by `t`. It must come before the note,
  // which then leaves only a strip along the bottom in view.
  FillRounded(list, {a.x, a.y + t}, {b.x, b.y + t}, ToImColor({0, 0, 0, 1}, alpha * 0.25f),
                     box.s * 0.06f);
  FillRounded(list, a, b, ToImColor(paint, alpha), box.s * 0.06f);
  const float inset = box.s * 0.07f;
  StrokeRounded(list, {a.x + inset, a.y + inset}, {b.x - inset, b.y - inset},
               ToImColor(TowardsWhite(paint, 0.45f), alpha), box.s * 0.03f, 0, t * 0.6f);
  StrokeRounded(list, a, b, edge, box.s * 0.06f, 0, t);
  // The coin is centred on the front note, not on the box: the note runs from -0.22 to 0.3, so its
  // middle is 0.04 of the side below the box's centre.
  const ImVec2 mid{box.c.x, (a.y + b.y) * 0.5f};
  const float r = box.s * 0.15f;
  // The same count goes to the fill and the stroke, so that their outlines agree when they are
  // drawn as polygons.
  const int segments = CircleSegments(r, kSegments);
  FillCircle(list, mid, r, ToImColor(TowardsWhite(paint, 0.55f), alpha), segments);
  StrokeCircle(list, mid, r, edge, segments, t * 0.7f);
  // Without a font the coin stays blank, and the rest of the note is still drawn.
  if (font) {
    const float size = r * 1.7f;
    // Measured at the size it is drawn with, so half the extent on each side centres the glyph;
    // the huge width and the zero wrap width keep it on one line.
    const ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0, "$");
    list.AddText(font, size, {mid.x - ext.x * 0.5f, mid.y - ext.y * 0.5f},
                 ToImColor(Darker(paint, 0.4f), alpha), "$");
  }
}

void Star(const Box& box, engine::Color paint, float alpha, float unit, ImDrawList& list) {
  const float t = Stroke(box, unit);
  ImVec2 points[10];
  // Writes the corners into `points`, which both the fill and the outline read, so it has to run
  // before each of them. Corner 0 points straight up (-90 degrees with y down) and each step turns
  // 36 degrees, alternating tips and notches: with a side of 100 the radii are 50 and 26.
  auto starAt = [&](float dy) {
    for (int i = 0; i < 10; ++i) {
      const float angle = -engine::kPi / 2 + static_cast<float>(i) * engine::kPi / 5;
      const float radius = (i % 2 == 0 ? 0.5f : 0.26f) * box.s;
      // A five-pointed star reaches further up than down from its centre. Lowering it by 0.04
      // makes it span about -0.46 to 0.44 of the side, nearly even in the box.
      points[i] = {box.c.x + std::cos(angle) * radius, box.c.y + box.s * 0.04f + dy +
                                                           std::sin(angle) * radius};
    }
  };
  // A fan from the centre: the star is concave, and each slice is convex. The slices are drawn
  // without edge smoothing so no seams show between them; the outline smooths the border.
  auto fill = [&](ImU32 colour, ImVec2 centre) {
    // The list is shared with whatever is drawn next, so its flags are put back after the fan.
    const ImDrawListFlags flags = list.Flags;
    list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
    // The modulo closes the fan: the last slice joins point 9 to point 0.
    for (int i = 0; i < 10; ++i) list.AddTriangleFilled(centre, points[i], points[(i + 1) % 10], colour);
    list.Flags = flags;
  };
  starAt(t * 1.5f);
  // The fan's centre needs the same shift as the points given to starAt, or the slices would be
  // skewed.
  fill(ToImColor({0, 0, 0, 1}, alpha * 0.25f), {box.c.x, box.c.y + box.s * 0.04f + t * 1.5f});
  // Moves the points back from the shadow's place; the body and the outline below both use them.
  starAt(0);
  const ImVec2 centre{box.c.x, box.c.y + box.s * 0.04f};
  fill(ToImColor(paint, alpha), centre);
  list.AddPolyline(points, 10, ToImColor(Darker(paint, 0.55f), alpha), ImDrawFlags_Closed, t);
}

void Smiley(const Box& box, engine::Color paint, float alpha, float unit, ImDrawList& list) {
  const float t = Stroke(box, unit);
  const float r = box.s * 0.46f;
  const int segments = CircleSegments(r, kSegments);
  FillCircle(list, {box.c.x, box.c.y + t}, r, ToImColor({0, 0, 0, 1}, alpha * 0.25f),
                       segments);
  FillCircle(list, box.c, r, ToImColor(paint, alpha), segments);
  FillCircle(list, box.At(0, -0.12f), r * 0.55f, ToImColor(TowardsWhite(paint, 0.3f), alpha),
                       segments);
  // The radius is drawn in by half the stroke's width, so the stroke ends at about the disc's rim
  // instead of spilling over the shadow.
  StrokeCircle(list, box.c, r - t * 0.5f, ToImColor(Darker(paint, 0.55f), alpha), segments, t);
  const ImU32 ink = ToImColor(kInk, alpha);
  FillCircle(list, box.At(-0.15f, -0.1f), box.s * 0.06f, ink, 12);
  FillCircle(list, box.At(0.15f, -0.1f), box.s * 0.06f, ink, 12);
  // With y down, angles between 0 and pi lie below the centre, so this arc from about 32 to 148
  // degrees curves as a smile.
  list.PathArcTo(box.At(0, 0.02f), r * 0.55f, engine::kPi * 0.18f, engine::kPi * 0.82f, 16);
  list.PathStroke(ink, 0, std::max(1.5f, box.s * 0.075f));
}

// A person from the chest up: a round head over rounded shoulders.
void Person(ImVec2 head, float s, engine::Color paint, float alpha, float t, ImDrawList& list) {
  const ImU32 fill = ToImColor(paint, alpha), edge = ToImColor(Darker(paint, 0.5f), alpha);
  // The shoulders start 0.2 of `s` below the head's centre and the head's radius is 0.17, which
  // leaves a narrow gap of 0.03 before the outlines are added.
  const ImVec2 a{head.x - s * 0.3f, head.y + s * 0.2f}, b{head.x + s * 0.3f, head.y + s * 0.62f};
  FillRounded(list, a, b, fill, s * 0.26f, ImDrawFlags_RoundCornersTop);
  StrokeRounded(list, a, b, edge, s * 0.26f, ImDrawFlags_RoundCornersTop, t);
  FillCircle(list, head, s * 0.17f, fill, CircleSegments(s * 0.17f, kSegments));
  StrokeCircle(list, head, s * 0.17f, edge, CircleSegments(s * 0.17f, kSegments), t);
}

void Visitors(const Box& box, engine::Color paint, float alpha, float unit, ImDrawList& list) {
  const float t = Stroke(box, unit);
  // The darker, smaller person is painted first so that the front one overlaps it. Both take `t`
  // from the whole icon, so their outlines are equally wide.
  Person(box.At(0.17f, -0.26f), box.s * 0.8f, Darker(paint, 0.78f), alpha, t, list);
  Person(box.At(-0.1f, -0.14f), box.s * 0.9f, paint, alpha, t, list);
}

// A treasure chest: a domed lid over a box, gold bands and a lock.
void Chest(const Box& box, engine::Color paint, float alpha, float unit, ImDrawList& list) {
  const float t = Stroke(box, unit);
  const ImU32 edge = ToImColor(Darker(paint, 0.45f), alpha);
  const engine::Color gold{1, 0.8f, 0.2f, 1};
  const ImVec2 bodyA = box.At(-0.46f, -0.06f), bodyB = box.At(0.46f, 0.4f);
  // The lid ends at -0.06, where the body begins; changing one means changing the other.
  const ImVec2 lidA = box.At(-0.46f, -0.36f), lidB = box.At(0.46f, -0.06f);
  FillRounded(list, {bodyA.x, bodyA.y + t}, {bodyB.x, bodyB.y + t},
                     ToImColor({0, 0, 0, 1}, alpha * 0.25f), box.s * 0.05f);
  FillRounded(list, bodyA, bodyB, ToImColor(paint, alpha), box.s * 0.05f);
  FillRounded(list, lidA, lidB, ToImColor(TowardsWhite(paint, 0.15f), alpha), box.s * 0.2f,
                     ImDrawFlags_RoundCornersTop);
  // Each band runs over lid and body in one piece, and comes before the outlines so that the seam
  // is drawn across it.
  for (float x : {-0.3f, 0.3f})
    FillRounded(list, box.At(x - 0.05f, -0.36f), box.At(x + 0.05f, 0.4f), ToImColor(gold, alpha));
  StrokeRounded(list, lidA, lidB, edge, box.s * 0.2f, ImDrawFlags_RoundCornersTop, t);
  StrokeRounded(list, bodyA, bodyB, edge, box.s * 0.05f, 0, t);
  // The lock straddles the seam at -0.06, so it is painted after both outlines.
  const ImVec2 lockA = box.At(-0.09f, -0.13f), lockB = box.At(0.09f, 0.08f);
  FillRounded(list, lockA, lockB, ToImColor(gold, alpha), box.s * 0.03f);
  StrokeRounded(list, lockA, lockB, ToImColor(Darker(gold, 0.5f), alpha), box.s * 0.03f, 0, t * 0.7f);
}

// A money bag: a round sack tied at the neck, with the coin mark.
void Bag(const Box& box, engine::Color paint, float alpha, float unit, ImFont* font,
         ImDrawList& list) {
  const float t = Stroke(box, unit);
  const ImU32 fill = ToImColor(paint, alpha), edge = ToImColor(Darker(paint, 0.45f), alpha);
  const ImVec2 centre = box.At(0, 0.12f);
  const float r = box.s * 0.34f;
  FillCircle(list, {centre.x, centre.y + t}, r, ToImColor({0, 0, 0, 1}, alpha * 0.25f),
                       CircleSegments(r, kSegments));
  // The neck and its two ears above the sack.
  const ImVec2 neck[4] = {box.At(-0.12f, -0.2f), box.At(-0.2f, -0.42f), box.At(0.2f, -0.42f),
                          box.At(0.12f, -0.2f)};
  // The corners go clockwise on screen, the order ImGui's edge smoothing of filled polygons
  // expects. The sack, drawn afterwards, hides the neck's lower edge.
  list.AddConvexPolyFilled(neck, 4, fill);
  list.AddPolyline(neck, 4, edge, ImDrawFlags_Closed, t);
  FillCircle(list, centre, r, fill, CircleSegments(r, kSegments));
  StrokeCircle(list, centre, r - t * 0.5f, edge, CircleSegments(r, kSegments), t);
  // The tie covers the place where neck and sack meet: the sack's top is at 0.12 - 0.34 = -0.22,
  // inside the band from -0.25 to -0.18.
  FillRounded(list, box.At(-0.15f, -0.25f), box.At(0.15f, -0.18f),
                     ToImColor(Darker(paint, 0.6f), alpha), box.s * 0.03f);
  if (font) {
    const float size = r * 1.2f;
    const ImVec2 ext = font->CalcTextSizeA(size, 1e9f, 0, "$");
    list.AddText(font, size, {centre.x - ext.x * 0.5f, centre.y - ext.y * 0.5f},
                 ToImColor(Darker(paint, 0.4f), alpha), "$");
  }
}

// A fuel can: a tall body with a handle cut into its top and a spout; its label goes on the body.
void FuelCan(const Box& box, engine::Color paint, float alpha, float unit, ImDrawList& list) {
  const float t = Stroke(box, unit);
  const ImU32 fill = ToImColor(paint, alpha), edge = ToImColor(Darker(paint, 0.45f), alpha);
  const ImVec2 spout[4] = {box.At(0.12f, -0.3f), box.At(0.26f, -0.48f), box.At(0.36f, -0.42f),
                           box.At(0.28f, -0.26f)};
  // The spout goes first because its two lower corners lie inside the body, which then covers
  // them.
  list.AddConvexPolyFilled(spout, 4, ToImColor({0.35f, 0.35f, 0.38f, 1}, alpha));
  list.AddPolyline(spout, 4, ToImColor({0.15f, 0.15f, 0.17f, 1}, alpha), ImDrawFlags_Closed, t);
  const ImVec2 a = box.At(-0.34f, -0.34f), b = box.At(0.34f, 0.46f);
  FillRounded(list, {a.x, a.y + t * 1.5f}, {b.x, b.y + t * 1.5f},
                     ToImColor({0, 0, 0, 1}, alpha * 0.25f), box.s * 0.1f);
  FillRounded(list, a, b, fill, box.s * 0.1f);
  FillRounded(list, box.At(-0.28f, -0.28f), box.At(0.0f, -0.06f),
                     ToImColor(TowardsWhite(paint, 0.25f), alpha), box.s * 0.05f);
  // The handle's opening.
  FillRounded(list, box.At(-0.22f, -0.26f), box.At(-0.04f, -0.15f), edge, box.s * 0.04f);
  StrokeRounded(list, a, b, edge, box.s * 0.1f, 0, t);
}

// The joystick's base: a dim disc with a light rim and four arrow heads.
void JoystickBase(const Box& box, engine::Color paint, float alpha, float unit, ImDrawList& list) {
  const float r = box.s * 0.5f;
  // Unlike the other icons' outlines, the rim is not limited by the size of the box; it follows
  // `unit` and is at least 2 wide.
  const float rim = std::max(2.0f, ChunkyStyle().outline * unit);
  FillCircle(list, box.c, r, ToImColor(paint, alpha), 48);
  StrokeCircle(list, box.c, r - rim * 0.5f, ToImColor({1, 1, 1, 0.7f}, alpha), 48, rim);
  const ImU32 arrow = ToImColor({1, 1, 1, 0.6f}, alpha);
  for (int k = 0; k < 4; ++k) {
    const float angle = static_cast<float>(k) * engine::kPi / 2;
    // `side` is `dir` turned a quarter, so one formula serves the four arrows: right, down, left
    // and up for k = 0 to 3.
    const ImVec2 dir{std::cos(angle), std::sin(angle)}, side{-dir.y, dir.x};
    // For a radius of 50 the tip is at 43, the base at 35 and the half width is 6.
    const float tip = r * 0.86f, back = r * 0.7f, half = r * 0.12f;
    list.AddTriangleFilled({box.c.x + dir.x * tip, box.c.y + dir.y * tip},
                           {box.c.x + dir.x * back + side.x * half, box.c.y + dir.y * back + side.y * half},
                           {box.c.x + dir.x * back - side.x * half, box.c.y + dir.y * back - side.y * half},
                           arrow);
  }
}

// The pictures of the three axes a treasure box gives: the blade's paint, its reach and
// whether it has a second head, as the axes look on the avatar.
struct AxePicture {
  const char* sprite;
  engine::Color blade;
  // Share of the box's width added to the blade's length; half of it, as a share of the height,
  // also makes the blade deeper.
  float reach;
  bool doubleHead;
};
constexpr AxePicture kAxePictures[] = {
    {"axe_steel", {0.75f, 0.78f, 0.82f, 1}, 0.22f, false},
    {"axe_golden", {0.98f, 0.78f, 0.15f, 1}, 0.3f, false},
    {"axe_crystal", {0.35f, 0.85f, 0.95f, 1}, 0.24f, true},
};

// A handle with its blade on a card of the image's colour, inside the box a..b.
void Axe(const std::string& sprite, ImVec2 a, ImVec2 b, engine::Color card, float alpha,
         float unit, ImDrawList& list) {
  PaintChunkyCard(list, a, b, card, alpha, unit);
  // A name that matches no entry keeps the first picture, the steel axe.
  AxePicture pic = kAxePictures[0];
  for (const AxePicture& p : kAxePictures)
    if (sprite == p.sprite) pic = p;
  // Width and height are used separately here, so an axe stretches with its box, unlike the icons
  // fitted into a square.
  const float w = b.x - a.x, h = b.y - a.y, cx = (a.x + b.x) * 0.5f;
  const ImU32 wood = ToImColor({0.5f, 0.32f, 0.16f, 1}, alpha);
  FillRounded(list, {cx - w * 0.04f, a.y + h * 0.12f}, {cx + w * 0.04f, b.y - h * 0.08f}, wood,
                     w * 0.03f);
  const ImU32 blade = ToImColor(pic.blade, alpha);
  const ImU32 edge = ToImColor(Darker(pic.blade, 0.6f), alpha);
  // In a box 100 high the steel blade runs from 14 to 45 (34 + 0.22 * 50) and the golden one down
  // to 49.
  const float top = a.y + h * 0.14f, bottom = a.y + h * (0.34f + pic.reach * 0.5f);
  // `dir` is 1 for a head to the right and -1 for its mirror image. The blade widens outwards, and
  // only its outer side gets an edge line.
  auto head = [&](float dir) {
    const ImVec2 p0{cx, top + h * 0.04f}, p1{cx + dir * w * (0.12f + pic.reach), top},
        p2{cx + dir * w * (0.12f + pic.reach), bottom}, p3{cx, bottom - h * 0.04f};
    list.AddQuadFilled(p0, p1, p2, p3, blade);
    list.AddLine(p1, p2, edge, std::max(1.5f, w * 0.025f));
  };
  head(1);
  if (pic.doubleHead) head(-1);
}

}  // namespace

// Tests prefixes only, so a name such as "icon_other" passes here although PaintIcon returns false
// for it; PaintImage then draws a plain card. ShapeOf asks this first, which makes "joystick_knob"
// an icon before its "knob" could make it a circle.
bool IsIcon(const std::string& sprite) {
  return sprite.rfind("icon_", 0) == 0 || sprite.rfind("joystick_", 0) == 0 ||
         sprite.rfind("axe_", 0) == 0;
}

bool PaintIcon(const std::string& sprite, ImVec2 a, ImVec2 b, engine::Color paint, float alpha,
               float unit, ImFont* font, ImDrawList& list) {
  const Box box = SquareIn(a, b);
  // An empty box counts as handled whatever the name, so the caller does not go on to paint a card
  // in its place.
  if (box.s <= 0) return true;
  if (sprite == "icon_cash") Cash(box, paint, alpha, unit, font, list);
  else if (sprite == "icon_level") Star(box, paint, alpha, unit, list);
  else if (sprite == "icon_smiley") Smiley(box, paint, alpha, unit, list);
  else if (sprite == "icon_visitors") Visitors(box, paint, alpha, unit, list);
  else if (sprite == "icon_chest") Chest(box, paint, alpha, unit, list);
  else if (sprite == "icon_fuel") FuelCan(box, paint, alpha, unit, list);
  else if (sprite == "icon_bag") Bag(box, paint, alpha, unit, font, list);
  else if (sprite == "joystick_base") JoystickBase(box, paint, alpha, unit, list);
  else if (sprite == "joystick_knob") PaintChunkyDisc(list, box.c, box.s * 0.5f, paint, alpha, unit);
  else if (sprite.rfind("axe_", 0) == 0) Axe(sprite, a, b, paint, alpha, unit, list);
  else return false;
  return true;
}

}  // namespace fairground::desktop
