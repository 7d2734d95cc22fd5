#pragma once
// Complete: the other gameplay files build against this.
// The cat's controller for everything but movement: the aiming ray after every frame's updates
// (free look, holding, punch armed), pick, throw and drop, the skill gun and glove, the push, the
// pick-ups that walk into its trigger, the first-use hint hands, and the walk and jump handlers
// that the touch controls' event lists call.
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
class Animator;
class Camera;
class Image;
}  // namespace platform

class GameManager;
class Ads_Manager;
class Item;
class SetOutline;

class PlayerDetection : public platform::Component {
 public:
  // The first live one; a later one leaves it alone while it lives.
  static inline platform::Ref<PlayerDetection> instance;

  static void Register(platform::TypeBuilder<PlayerDetection>& t);

  // The aiming ray as last cast.
  struct Ray {
    platform::Vec3 origin{0};
    platform::Vec3 direction{0, 0, 1};
  };

  // Crosshair colours.
  static constexpr platform::Color kGreen{0, 1, 0, 1};
  static constexpr platform::Color kRed{1, 0, 0, 1};
  static constexpr platform::Color kWhite{1, 1, 1, 1};

  // ---- Found at the first frame ----
  platform::Ref<GameManager> gameManager;
  platform::Ref<Ads_Manager> mediation;  // may be absent
  platform::Ref<platform::Camera> cam;

  // ---- Scene references and values ----
  platform::Ref<platform::Animator> catAnim;
  platform::Ref<platform::GameObject> grandma;  // Mom, for the push's reach
  float detectRange = 0;
  platform::Ref<platform::GameObject> CatPee;
  platform::Ref<platform::GameObject> Baseball;
  platform::Ref<platform::GameObject> ItemPikPos;  // the hand anchor
  platform::Ref<platform::GameObject> ItemPikBtn, SpecialPikBtn, ItemThrowBtn;
  platform::Ref<platform::GameObject> Attack_Hand, Grab_Hand, Punch_Hand, gun_Hand;
  platform::Ref<platform::Image> Crosshair;
  platform::Ref<platform::GameObject> CatFoot, CatBody;
  platform::Ref<platform::GameObject> Fire_gun, GunBtn;
  platform::Ref<platform::GameObject> yellowBall, greenBall, blueBall;  // shot templates, skills 0, 1, 2
  platform::Ref<platform::GameObject> spawnPoint;
  platform::Ref<platform::GameObject> punch, PunchBtn;

  // ---- State ----
  bool isdetect = false;     // free look
  bool ispikItem = false;    // holding
  bool isGetPunch = false;   // glove armed
  bool ishitGranny = false;  // the armed glove is aimed at Mom
  bool isPunch = false;      // the push window is open
  bool breakcar = false;
  platform::Vec3 hitPoint{0};
  platform::Ref<platform::GameObject> ItemPiked;  // the target; the held item while holding
  platform::Ref<Item> pickiteminfo;
  platform::Ref<SetOutline> setOutline;
  platform::Ref<platform::GameObject> Mousemachine;  // the last mouse house met; never cleared
  int curr_skill = 0;
  platform::Ref<platform::GameObject> fireball;  // the shot waiting in the paw
  int rand = 0;                                  // which water-cooler effect shows
  Ray ray;
  platform::RaycastHit hit;

  // ---- Lifecycle ----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(const platform::Contact& other) override;
  void OnTriggerExit(const platform::Contact& other) override;

  // ---- Called by others ----
  void DieCat();
  void GrantReward(int skill);
  void PikBox();

  // ---- Handlers bound in the scene ----
  void PikSpecialItem();
  void ThrowBox();
  void FireGun();
  void AttackPunchBtn();
  void AttackCat();
  void CatWalk(bool en);
  void CatJump(bool en);
  void Hitcar();
  void Hitcarnot();
  bool IsPointerOverUIObject() const;

  // ---- Internal steps (public so delayed calls and tests reach them by name) ----
  void UpdateTargeting();
  void ItemPikBtnStatus(bool en);
  void ItemThrowBtnStatus(bool en);
  void GetPunch();
  void ThrowItemRandom();
  void HideGun();
  void ResetJump();
  void ResetPunch();
  void GrabHandAnim();
  void AttackHandAnim();
  void PunchHandAnim();
  void GunHandAnim();

  // ---- Read-only view, for tests and tools ----
  // What the aim last told a mouse house about its play button.
  bool MouseHousePlayBtn() const { return mouseHousePlayBtn_; }

 private:
  // Casts `ray` from the camera, at most detectRange; fills `hit`.
  bool CastAim();
  void FreeLook();
  void Holding();
  void PunchArmed();
  void SwitchOffOutline();
  void SetCrosshair(platform::Color c);
  void HideItemLabel();
  void CompleteThrowHint();
  void WaterCooler(bool hitCooler);
  bool Pref(const char* key) const;  // the stored key is not 0
  void SetPref(const char* key, int value);
  void TellMouseHouse(platform::GameObject* house, bool inReach);

  bool mouseHousePlayBtn_ = false;
};
