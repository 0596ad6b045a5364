#include "content/CarTemplates.h"

#include "content/CarFrame.h"
#include "content/CarLook.h"
#include "content/Layers.h"
#include "opponents/CarAI.h"
#include "opponents/CheckOtherCarCollision.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticlePresets.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "race/CarController.h"
#include "race/CarPathFollow.h"
#include "race/CheckCarOnHisBack.h"
#include "race/Zev_Skid.h"

using namespace platform;

// Why the toy cars handle as they do. The world is metric (1 unit = 1 m, gravity 9.81); a car is
// 0.4 m long and 0.2 m wide, its speed cap is 3 m/s (about 130 km/h at toy scale on the
// speedometer's 5 m/s = 220).
//
// - mass 5 kg. The driving model's damping forces are velocity x a factor (sideways grip
//   CoeffZ x BrakeForce = 1.5 x 35 = 52.5 N per m/s). At 5 kg that factor slows a sideways slide
//   by 10.5 per second: at full speed in the tightest corner (1.4 m) the car slips sideways at
//   about 0.6 m/s, a visible slide that still follows the road, and at full lock (grip 0.5) three
//   times as much, the drift. Lighter (1 kg) the idle grip (10 x 35) would overshoot every tick and
//   shake the car; heavier (20 kg) the car would slide sideways more than it drives forward.
//   The drive force (120 N) then gives up to 24 m/s^2: with the thrust and throttle ramps the car
//   reaches its cap in about half a second.
// - springConstant 300 N/m per wheel, restLength 0.2 m (the ray's length, so a spring never pulls
//   the car down): a wheel carries 12.3 N and compresses 4 cm; the body settles 10 cm above the
//   floor with the capsules 3.5 cm clear. Four springs on 5 kg ring at 2.5 Hz, a toy's quick
//   bounce rather than a limousine's float.
// - damperConstant 12 N per m/s per wheel: with the model's own vertical damping (35 N per m/s)
//   the body is damped to about three quarters of critical, so it settles after one small dip
//   and does not bounce on landing.
// - ray points 5 cm above the body's centre: the ray (0.2 m) reaches 5 cm below the wheels at
//   rest, enough to keep them on the floor over seams and small bumps.
// - eulerAngleVelocity 150 degrees/s about the vertical: the tightest corner (1.4 m at 3 m/s)
//   needs 123; the rest is a margin for the slide and for the steering build-up.
// - com 5 cm below the centre: low, so the car leans but does not roll over on a plain corner.
// - colliders: friction 0.2 and bounciness 0.1, so a car scrapes along a wall instead of sticking
//   to it, and bumps off other cars a little.
// - curves: the steering build-up starts at half its rate (a tap steers gently, holding reaches
//   full lock in about a quarter second); thrust starts at 40 percent and builds to full over the
//   thrust ramp (half a second), so a car moves off smoothly; the slide-weight ramp starts at 20
//   percent.
// - angularDrag 0.5: a knocked car stops spinning within a second, with the model's spin damping.
// - computer driver: the forward obstacle ray is 1 m (a third of a second at the 3 m/s cap, and
//   shorter than the straights' width of view: the default 6 m would see the far wall of every
//   room corner and steer away from the road); the side rays reach 0.5 m and the angled ones
//   0.7 m. The avoidance curve runs from 0.1 at the ray's end to 0.4 at the bumper, which with the
//   driver's base rate and the factor 9 for cars that do not slide gives 81 to 324 degrees/s: a
//   gentle correction for a wall far ahead, a hard turn for one at the nose. The base rate is 90
//   rather than the driver's own 70: at 70 a car knocked sideways at speed, or coming out of the
//   tight bend, turned too slowly to get clear of the wall ahead and ended nose to the wall,
//   where it cannot turn and has to back out; over 200 races that cost three times the respawns.

namespace content {

namespace {

// Body dimensions of a toy car, in metres (the rest of its frame is CarFrame.h).
using namespace car_frame;
constexpr float kBodyHeight = 0.08f;  // body box height

GameObject* Child(Scene& s, GameObject* parent, const std::string& name, const Vector3& local, int layer = layers::CarBody) {
  GameObject* o = s.CreateObject(name, &parent->transform());
  o->transform().SetLocalPosition(local);
  o->SetLayer(layer);
  return o;
}

}  // namespace

TemplateRef RespawnCloudTemplate() {
  static const TemplateRef cloud = MakeTemplate("RespawnCloud", [](Scene& s) {
    GameObject* o = s.CreateObject("RespawnCloud");
    o->SetTag("ParticleSystem");
    o->AddComponent<ParticleSystem>(ParticlePresets::RespawnCloud());
    return o;
  });
  return cloud;
}

TemplateRef SkidTrailTemplate() {
  static const TemplateRef trail = MakeTemplate("SkidTrail", [](Scene& s) {
    GameObject* o = s.CreateObject("SkidTrail");
    auto* ribbon = o->AddComponent<TrailRenderer>();
    ribbon->lifetime = 4.0f;            // s: a mark fades from its tail over four seconds
    ribbon->width = 0.03f;              // m: about a toy wheel's tread
    ribbon->minVertexDistance = 0.02f;  // m: at speed a point every frame, smooth arcs through a drift
    ribbon->lift = 0.003f;              // m: just above the floor, never fighting it for depth
    ribbon->color = Vector4(0.05f, 0.05f, 0.05f, 0.55f);  // dark rubber, the floor showing through
    ribbon->autodestruct = true;        // a let-go mark removes itself once faded
    return o;
  });
  return trail;
}

TemplateRef MakeCarTemplate(const CarSpec& spec, const CarTuning& tuning) {
  return MakeTemplate(spec.name, [spec, tuning](Scene& s) {
    GameObject* root = s.CreateObject(spec.name);
    root->SetTag("Car");
    root->SetLayer(layers::CarBody);

    auto* rb = root->AddComponent<RigidBody>();
    rb->mass = tuning.mass;
    rb->angularDrag = 0.5f;

    // Colliders: a body box and two capsules across the axles that meet the ground and walls.
    auto material = [&tuning](Collider* c) {
      c->friction = tuning.colliderFriction;
      c->bounciness = tuning.colliderBounciness;
    };
    GameObject* body = Child(s, root, "BodyCollider", {0.0f, 0.02f, 0.0f});
    auto* box = body->AddComponent<BoxCollider>();
    box->size = Vector3(2.0f * kHalfWidth, kBodyHeight, 2.0f * kHalfLength - 0.04f);
    material(box);
    GameObject* front = Child(s, root, "Capsule_Front", {0.0f, -0.03f, kWheelBase});
    GameObject* rear = Child(s, root, "Capsule_Rear", {0.0f, -0.03f, -kWheelBase});
    for (GameObject* o : {front, rear}) {
      auto* cap = o->AddComponent<CapsuleCollider>();
      cap->radius = kWheelRadius;
      cap->height = 2.0f * kHalfWidth;
      cap->direction = 0;  // across the car
      material(cap);
    }

    // The roof trigger of the upside-down detector: thin, just above the roof.
    GameObject* roof = Child(s, root, "ColliderCarOnBack", {0.0f, 0.075f, 0.0f}, layers::IgnoreRaycast);
    auto* roofBox = roof->AddComponent<BoxCollider>();
    roofBox->isTrigger = true;
    roofBox->size = Vector3(2.0f * kHalfWidth - 0.02f, 0.02f, 2.0f * kHalfLength - 0.1f);

    auto* cc = root->AddComponent<game::CarController>();
    roof->AddComponent<game::CheckCarOnHisBack>()->carController = cc;
    cc->SetOwnValue(game::CarValue::TopSpeed, spec.maxSpeed);
    cc->SetOwnValue(game::CarValue::DriveForce, spec.force);
    cc->nitroBoost = spec.nitroBoost;
    cc->toughness = spec.toughness;
    cc->myLayerMask = layers::GroundMask();
    cc->springConstant = tuning.springConstant;
    cc->damperConstant = tuning.damperConstant;
    cc->restLength = tuning.restLength;
    cc->SetTurnAxes(tuning.eulerAngleVelocity);
    cc->com = tuning.com;
    cc->offsetWheelFront = kWheelRadius + 0.03f;  // the wheel's centre one radius above the ground
    cc->offsetWheelRear = kWheelRadius + 0.03f;
    cc->curveRotation = Curve::EaseInOut(0.0f, 0.5f, 1.0f, 1.0f);
    cc->curveAcceleration = Curve::Linear(0.4f, 1.0f);
    cc->curve_01 = Curve::Linear(0.2f, 1.0f);
    cc->BodyCollider = body;
    cc->CarBodyCollider = body;
    cc->Capsule_Front = front;
    cc->Capsule_Rear = rear;
    cc->frontCapsuleCollider = front;
    cc->rearCapsuleCollider = rear;
    cc->ColliderCarOnBack = roofBox;
    cc->RespawnCloud = RespawnCloudTemplate();

    // Ray points and wheels, front pair first: front left, front right, rear left, rear right.
    // Each wheel hangs in a holder (Wheel_X_Rotate) under a pivot at the wheel's corner; the
    // holder moves up and down with the suspension and steers, the mesh inside it spins.
    const Vector3 corners[4] = {{-kTrack, 0.0f, kWheelBase}, {kTrack, 0.0f, kWheelBase}, {-kTrack, 0.0f, -kWheelBase}, {kTrack, 0.0f, -kWheelBase}};
    GameObject* rays = Child(s, root, "RayCastWheels", {0.0f, tuning.rayHeight, 0.0f});
    for (int i = 0; i < 4; ++i) {
      const auto n = static_cast<std::size_t>(i);
      cc->RayCastWheels.push_back(Child(s, rays, "Ray_" + std::to_string(i), corners[n]));
      GameObject* pivot = Child(s, root, "WheelPivot_" + std::to_string(i), corners[n]);
      GameObject* wx = Child(s, pivot, "Wheel_X_Rotate", {0.0f, -kWheelDrop, 0.0f});
      cc->Wheel_X_Rotate[n] = wx;
      cc->Wheel_Z_Rotate[n] = Child(s, wx, "Wheel_Z_Rotate", {0.0f, 0.0f, 0.0f});
    }
    // The drive pushes at the height of the centre of mass, so thrust does not pitch the car.
    cc->t_ApplyForce = Child(s, root, "t_ApplyForce", {0.0f, tuning.com.y, 0.0f});
    cc->camTarget = Child(s, root, "camTarget", {0.0f, 0.1f, -0.1f});
    cc->Grp_BodyPlusBlobShadow = Child(s, root, "Grp_BodyPlusBlobShadow", {0.0f, 0.0f, 0.0f});
    cc->meshes.push_back(Child(s, cc->Grp_BodyPlusBlobShadow.get(), "Body", {0.0f, kBodyY, 0.0f}));

    // Sound sources: motor, skid (plays all along, muted until the car skids), impact.
    auto* motor = Child(s, root, "a_Motor", {0.0f, 0.0f, 0.0f})->AddComponent<AudioSource>();
    motor->clip = std::make_shared<const AudioClip>(AudioClip{"motor", 1.0f, nullptr});
    motor->loop = true;
    motor->volume = 0.6f;
    motor->pitch = 0.5f;
    cc->audio_ = motor;
    auto* skid = Child(s, root, "a_Skid", {0.0f, -0.05f, 0.0f})->AddComponent<AudioSource>();
    skid->clip = std::make_shared<const AudioClip>(AudioClip{"skid", 1.0f, nullptr});
    skid->loop = true;
    skid->mute = true;
    skid->playOnAwake = true;
    cc->objSkid_Sound = skid;
    auto* impact = Child(s, root, "a_Impact", {0.0f, 0.0f, 0.0f})->AddComponent<AudioSource>();
    impact->clip = std::make_shared<const AudioClip>(AudioClip{"impact", 0.3f, nullptr});
    cc->obj_CarImpact_Sound = impact;

    auto* follow = root->AddComponent<game::CarPathFollow>();
    cc->carPathFollow = follow;
    auto* ai = root->AddComponent<game::CarAI>();
    // Computer driver tuning at toy scale (cars 0.4 m, road 1.6 m, 3 m/s cap).
    ai->myLayerMask = layers::ObstacleMask();  // walls and props only (Layers.h says why); never the road
    ai->raycastLength = tuning.aiRaycastLength;  // 1 m: a third of a second ahead at full speed (see above)
    ai->curveOvaidObstacle = tuning.aiAvoidCurve;  // 81 to 324 degrees/s of avoidance (see above)
    ai->CarAIEulerRotation = tuning.aiEulerRotation;  // 90 degrees/s of base rate (see above)
    ai->CheckCarVelocity = false;  // false: the stuck check runs, so a car boxed in backs out
    ai->carLookAhead = 1.6f;  // m: four car lengths, what a car at full speed needs to brake to a stop
    ai->carHalfWidth = kHalfWidth;
    ai->carHalfLength = kHalfLength;
    ai->obj_pivotCheckCarCollisionFrontRight = Child(s, root, "Pivot_FrontRight", {kHalfWidth + 0.02f, 0.0f, kHalfLength - 0.05f});
    ai->obj_pivotCheckCarCollisionRearRight = Child(s, root, "Pivot_RearRight", {kHalfWidth + 0.02f, 0.0f, -kHalfLength + 0.05f});
    cc->carAI = ai;
    root->AddComponent<game::CheckOtherCarCollision>()->car = ai;

    // Skid marks: the ground rays reach from the wheel pivots (at the body's centre height, about
    // 0.1 m up at rest) 5 cm past the floor, as the suspension rays do; a new mark is put one wheel
    // radius below the wheel's centre, on the floor.
    cc->SpringHeight = 0.15f;
    auto* skidMarks = root->AddComponent<game::Zev_Skid>();
    skidMarks->ObjTrail = SkidTrailTemplate();
    skidMarks->OffsetYPosition = cc->SpringHeight - kWheelRadius;
    AddCarLook(s, *cc, spec.look);
    return root;
  });
}

}  // namespace content
