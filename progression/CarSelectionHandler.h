#pragma once
// CarSelectionHandler: the hub's garage, one car of the catalogue at a time on the turntable.
//
// What it shows. SetCars(i) fills the screen from catalogue entry i: the name (table "Car
// Menu"), the type caption and badge (table "Store_Menu", keyed by the CarsType name), the special
// caption as it is, the five stat bars (0 to 100), the rating stars, and the ownership line: the
// "Unlocked" caption for an owned car, the unlock hint (SpecialStringConverter) for one that is
// not. An owned car offers Select ("Selected", not interactable, when it is the player's car); a
// car that is not owned offers the buy buttons of the ways it is sold, with their prices. A car
// is owned when it is free or "CarLocked" + i is 1 (bought, or granted by a chest, the wheel or
// the store). The first time an owned car shows, the new-car pop-up shows with it ("NewCar" + i
// is then written false).
//
// Display models. `allCarsList` holds one model per catalogue entry under `carParent` (the
// turntable's seat), inactive until shown; the scene builds each one's drawn parts the first time
// it is shown, so opening the garage builds one car and browsing builds the next in its frame.
// While the garage is closed the seat shows the player's car.
//
// Browsing. ShowNextCar / ShowPrevCar step one car and stop at the ends; NextCarType /
// PrevCarType jump to the first car of the next or previous type (`carTypeInitials`), wrapping
// between 9 and 0. `carTypeIndex` moves only with those two, so after browsing car by car into
// another type the type buttons go on from where they last were. A type whose first car lies
// past a short catalogue shows nothing new.
//
// Buying and selecting. Buying with gold (or diamonds) needs the way to be offered, the car not
// owned yet and the balance to cover the price; then it sounds, writes "CarLocked" + i = 1, spends
// through the hub (MainMenuHandler::UpdateGoldCoins / UpdateDiamondCoins) and shows the car again.
// The ownership is written before the price is taken: the two keys live in two stores, and a
// crash between the writes leaves the player the car rather than the loss. A short balance shows
// "Not enough gold" (or "Not enough diamonds") for `refusalSeconds` and changes nothing. Selecting
// an owned car writes "SelectedCar". Every change is saved at once.
//
// Opening (each time the screen becomes active). The prompt countdown starts from "CarAdTimer"
// (60 at first) and the key is written 10 lower (so the countdown shortens visit by visit); then
// the player's car shows. When the countdown has run out (`isAdCalled`), the garage offers, once
// a visit, the bonus card for `freeGold` gold: "Free gold" with Take and No Thanks. Take shows the
// bonus card and grants the gold when its countdown ends; closing the card forfeits it. Nothing is
// sold and no advertisement shows.
//
// Turning the car. The turntable turns by itself (RotationHandler). A press on the open floor
// around the car (`turntableArea`, behind the panels) and a drag turn `cameraHolder` 2 degrees
// about its own axes in each frame the pointer moves: to the right about `posDir`, otherwise about
// `negDir`; the auto-rotation stops while the pointer is held and then carries on the way the
// drag went. Q and E (a pad's left and right shoulder) turn it the same way, 2 degrees a frame
// while held.
//
// Keys. Page Up / Page Down (a pad's X / Y) browse by type, comma and period ("<" and ">") car
// by car, while no pop-up is up; the arrows, Enter and a pad move and press the buttons as on
// every hub screen; Escape (a pad's B) closes the garage's pop-up when one shows (Back), else the
// hub closes the garage. With the developer keys on (--dev), U grants car 9.
//
// Events: "purchase" {car, currency: "gold" or "diamond", cost, balance} and "select" {car}.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "saves/CarsList.h"
#include "saves/CarsType.h"

namespace game {

class BonusCard;
class RotationHandler;

class CarSelectionHandler : public platform::Component {
 public:
  std::shared_ptr<const CarsList> carsList;  // the catalogue

  platform::Ref<platform::Text> carNameText;
  platform::Ref<platform::Text> carTypeText;
  platform::Ref<platform::Text> carSpecialText;
  std::array<platform::Ref<platform::GameObject>, 5> reputationStars;
  platform::Ref<platform::GameObject> unlockInfoGroup;
  platform::Ref<platform::Text> unlockInfoText;
  std::vector<platform::Ref<platform::Slider>> carStats;  // one bar per entry of CarDatas::carStats

  platform::Ref<platform::Button> selectBtn;
  platform::Ref<platform::Button> goldBuyBtn;
  platform::Ref<platform::Button> diamondBuyBtn;
  platform::Ref<platform::Text> selectBtnText;
  platform::Ref<platform::Text> goldBuyBtnText;
  platform::Ref<platform::Text> diamondBuyBtnText;

  platform::Ref<platform::Image> carTypeImage;
  platform::Ref<platform::Text> carTypeMainText;
  std::array<std::string, CarsTypeCount> carTypeSprites;  // by CarsType value
  CarsType mainType = CarsType::Antique;

  platform::Ref<platform::GameObject> carParent;  // its transform holds the display models
  platform::Ref<platform::GameObject> currentCar;
  std::vector<platform::Ref<platform::GameObject>> allCarsList;
  int currentCarIndex = 0;
  int carTypeIndex = 0;
  int carIndex = 0;  // not used
  std::array<int, CarsTypeCount> carTypeInitials = CarsTypeFirstIndex;

  float adPopTimer = 0.0f;
  bool isAdCalled = false;

  platform::Vector3 dragStart{0.0f};
  platform::Ref<RotationHandler> rotationHandler;
  platform::Ref<platform::GameObject> cameraHolder;
  platform::Vector3 posDir{0.0f, 1.0f, 0.0f};
  platform::Vector3 negDir{0.0f, -1.0f, 0.0f};

  platform::Ref<platform::GameObject> newCarPopUp;

  // The badge's colour for each type, beside its sprite.
  std::array<platform::Vector4, CarsTypeCount> carTypeColors{};
  // The open floor round the car: a press there (not on a panel) starts a drag of the table. A
  // button that takes no presses, so it hears the press (onRefusedPointerDown) and never the focus.
  platform::Ref<platform::Button> turntableArea;
  // The refusal line and how long it shows.
  platform::Ref<platform::GameObject> refusalLine;
  platform::Ref<platform::Text> refusalText;
  float refusalSeconds = 2.0f;
  // The offer the run-out countdown brings, its gold and the card that pays it.
  platform::Ref<platform::GameObject> freeGoldPrompt;
  platform::Ref<BonusCard> bonusCard;
  int freeGold = 100;
  // Degrees the table turns in a frame of dragging (or of Q / E held).
  float dragStep = 2.0f;

  // Shows catalogue entry `_carIndex`; an index outside the catalogue shows nothing new (logged).
  void SetCars(int _carIndex);
  void ShowNextCar();
  void ShowPrevCar();
  void NextCarType();
  void PrevCarType();
  void SelectCar();
  void BuyCarViaGold();
  void BuyCarViaDiamond();
  void SetTutorialCar();
  // The unlock hint of a car that is not owned, by the ways it is offered ("Store_Menu").
  static std::string SpecialStringConverter(const CarDatas& _carData);
  void SetTypeData();

  // The Free gold offer's two buttons.
  void TakeFreeGold();
  void DeclineFreeGold();
  // Escape's way back inside the garage: closes the bonus card or the offer when one shows and
  // returns true; false when there is none (the hub then closes the garage).
  bool Back();
  // Whether the car of catalogue entry `i` is owned.
  bool IsOwned(int i) const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const CarDatas* Entry(int i) const;
  void ShowModel(int i);
  void ShowBuyButtons(const CarDatas& e);
  void Refuse(const char* key);
  bool Buy(bool diamonds);
  void TurnTable(const platform::Vector3& axis);
  void DragTable();
  void TurnByKeys();
  void BrowseByKeys();
  void OfferFreeGold();
  bool PopUpShows() const;
  void FocusGarage();

  bool dragging_ = false;       // the held pointer went down on the open floor
  bool pressedOnArea_ = false;  // this frame's press landed on the open floor
  bool keyTurning_ = false;     // Q / E (or a shoulder) turned the table last frame
  bool offeredThisVisit_ = false;
};

}  // namespace game
