// Quaternion helpers in the engine's left-handed, Z-X-Y Euler convention.
#include "engine/core/Math.h"

namespace engine {

float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  // fmod keeps the sign of its input, so d lies between -360 and 360 and one turn brings it into
  // range: from 350 to 10, -340 becomes 20.
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  // The rightmost factor acts on a vector first.
  return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
         AngleAxis(zDeg, Vec3::Forward());
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized(), b = to.Normalized();
  const float d = Dot(a, b);
  // Nearly opposite directions have a cross product close to zero, which gives no usable axis. Any
  // axis across a will do, and Up steps in when a lies along X.
  if (d < -0.999999f) {
    Vec3 axis = Cross(Vec3::Right(), a);
    if (axis.SqrLength() < 1e-6f) axis = Cross(Vec3::Up(), a);
    return AngleAxis(180, axis);
  }
  const Vec3 c = Cross(a, b);
  // For an angle t between the directions, c has length sin t and w is 1 + cos t. Their ratio is
  // tan(t / 2), so normalizing yields the half-angle quaternion.
  return Quat{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Works out q * v * inverse(q) with two cross products; this holds for unit quaternions.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 q{x, y, z};
  Vec3 t = Cross(q, v) * 2.0f;
  return v + t * w + Cross(q, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
}

static Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch takes one component from the diagonal and divides by four times it. The choice
  // keeps s well away from zero.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  // An up that is zero or parallel to f gives no right vector, so a world axis not parallel to f
  // replaces it.
  if (r.SqrLength() < 1e-12f) r = Cross(std::fabs(f.y) < 0.99f ? Vec3::Up() : Vec3::Forward(), f);
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) nears zero here, so a linear blend replaces the division. It also keeps a dot product
  // rounded above 1 out of acos.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .Normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and 30 allowed, t is 1/3.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Quat::EulerAngles() const {
  // Matrix entries of R = Ry * Rx * Rz.
  float r02 = 2 * (x * z + w * y), r22 = 1 - 2 * (x * x + y * y);
  float r12 = 2 * (y * z - w * x);
  float r10 = 2 * (x * y + w * z), r11 = 1 - 2 * (x * x + z * z);
  float r00 = 1 - 2 * (y * y + z * z), r20 = 2 * (x * z - w * y);
  float sx = Clamp(-r12, -1.0f, 1.0f);
  float ex = std::asin(sx), ey, ez;
  // Close to a pitch of 90 degrees up or down, yaw and roll turn about the same axis, so roll is
  // set to 0 and yaw carries both.
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    ey = std::atan2(-r20, r00);
    ez = 0;
  }
  auto wrap = [](float deg) {
    float v = std::fmod(deg, 360.0f);
    if (v < 0) v += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which is outside the range.
    if (v >= 359.9999f) v = 0;
    return v;
  };
  return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
}

}  // namespace engine
