#include "content/CarTemplates.h"

#include "content/Layers.h"
#include "opponents/CarAI.h"
#include "opponents/CarPathFollow.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "race/CarController.h"

using namespace platform;

namespace content {

namespace {

// Body dimensions of a toy car, in metres.
constexpr float kHalfWidth = 0.1f;    // 0.2 m wide
constexpr float kHalfLength = 0.2f;   // 0.4 m long
constexpr float kBodyHeight = 0.08f;  // body box height
constexpr float kWheelBase = 0.13f;   // axle distance from the centre, front and rear
constexpr float kTrack = 0.08f;       // wheel distance from the centre line

GameObject* Child(Scene& s, GameObject* parent, const std::string& name, const Vector3& local, int layer = layers::CarBody) {
  GameObject* o = s.CreateObject(name, &parent->transform());
  o->transform().SetLocalPosition(local);
  o->SetLayer(layer);
  return o;
}

}  // namespace

TemplateRef MakeCarTemplate(const CarSpec& spec) {
  return MakeTemplate(spec.name, [spec](Scene& s) {
    GameObject* root = s.CreateObject(spec.name);
    root->SetTag("Car");
    root->SetLayer(layers::CarBody);

    auto* rb = root->AddComponent<RigidBody>();
    rb->mass = 1.0f;           // kg: a toy car; forces of the driving model are scaled to it
    rb->angularDrag = 0.5f;    // keeps a knocked car from spinning for long

    // Colliders: a body box and two capsules across the axles that meet the ground and walls.
    GameObject* body = Child(s, root, "BodyCollider", {0.0f, 0.02f, 0.0f});
    body->AddComponent<BoxCollider>()->size = Vector3(2.0f * kHalfWidth, kBodyHeight, 2.0f * kHalfLength - 0.04f);
    GameObject* front = Child(s, root, "Capsule_Front", {0.0f, -0.03f, kWheelBase});
    auto* capF = front->AddComponent<CapsuleCollider>();
    capF->radius = 0.035f;     // m: about a toy wheel's radius
    capF->height = 2.0f * kHalfWidth;
    capF->direction = 0;       // across the car
    GameObject* rear = Child(s, root, "Capsule_Rear", {0.0f, -0.03f, -kWheelBase});
    auto* capR = rear->AddComponent<CapsuleCollider>();
    capR->radius = 0.035f;
    capR->height = 2.0f * kHalfWidth;
    capR->direction = 0;

    // The roof trigger of the upside-down detector: thin, just above the roof.
    GameObject* roof = Child(s, root, "ColliderCarOnBack", {0.0f, 0.075f, 0.0f}, layers::IgnoreRaycast);
    auto* roofBox = roof->AddComponent<BoxCollider>();
    roofBox->isTrigger = true;
    roofBox->size = Vector3(2.0f * kHalfWidth - 0.02f, 0.02f, 2.0f * kHalfLength - 0.1f);

    auto* cc = root->AddComponent<game::CarController>();
    cc->MaxSpeed = spec.maxSpeed;
    cc->myLayerMask = layers::GroundMask();
    cc->BodyCollider = body;
    cc->CarBodyCollider = body;
    cc->Capsule_Front = front;
    cc->Capsule_Rear = rear;
    cc->frontCapsuleCollider = front;
    cc->rearCapsuleCollider = rear;
    cc->ColliderCarOnBack = roofBox;

    // Ray points and wheels, front pair first: front left, front right, rear left, rear right.
    const Vector3 corners[4] = {{-kTrack, 0.0f, kWheelBase}, {kTrack, 0.0f, kWheelBase}, {-kTrack, 0.0f, -kWheelBase}, {kTrack, 0.0f, -kWheelBase}};
    GameObject* rays = Child(s, root, "RayCastWheels", {0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 4; ++i) {
      cc->RayCastWheels.push_back(Child(s, rays, "Ray_" + std::to_string(i), corners[i]));
      GameObject* wx = Child(s, root, "Wheel_X_Rotate_" + std::to_string(i), corners[i] + Vector3(0.0f, -0.03f, 0.0f));
      GameObject* wz = Child(s, wx, "Wheel_Z_Rotate", {0.0f, 0.0f, 0.0f});
      cc->Wheel_X_Rotate[static_cast<std::size_t>(i)] = wx;
      cc->Wheel_Z_Rotate[static_cast<std::size_t>(i)] = wz;
    }
    cc->t_ApplyForce = Child(s, root, "t_ApplyForce", {0.0f, -0.02f, 0.0f});
    cc->camTarget = Child(s, root, "camTarget", {0.0f, 0.1f, -0.1f});
    cc->Grp_BodyPlusBlobShadow = Child(s, root, "Grp_BodyPlusBlobShadow", {0.0f, 0.0f, 0.0f});
    cc->meshes.push_back(Child(s, cc->Grp_BodyPlusBlobShadow.get(), "Body", {0.0f, 0.02f, 0.0f}));

    // Sound sources: motor, skid, impact.
    auto* motor = Child(s, root, "a_Motor", {0.0f, 0.0f, 0.0f})->AddComponent<AudioSource>();
    motor->loop = true;
    motor->spatialBlend = 1.0f;
    cc->audio_ = motor;
    auto* skid = Child(s, root, "a_Skid", {0.0f, -0.05f, 0.0f})->AddComponent<AudioSource>();
    skid->loop = true;
    cc->objSkid_Sound = skid;
    cc->obj_CarImpact_Sound = Child(s, root, "a_Impact", {0.0f, 0.0f, 0.0f})->AddComponent<AudioSource>();

    auto* follow = root->AddComponent<game::CarPathFollow>();
    cc->carPathFollow = follow;
    auto* ai = root->AddComponent<game::CarAI>();
    ai->myLayerMask = layers::ObstacleMask();
    ai->obj_pivotCheckCarCollisionFrontRight = Child(s, root, "Pivot_FrontRight", {kHalfWidth + 0.02f, 0.0f, kHalfLength - 0.05f});
    ai->obj_pivotCheckCarCollisionRearRight = Child(s, root, "Pivot_RearRight", {kHalfWidth + 0.02f, 0.0f, -kHalfLength + 0.05f});
    cc->carAI = ai;
    return root;
  });
}

}  // namespace content
